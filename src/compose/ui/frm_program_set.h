// The settings of the two outside programs the system starts: the HTML editor of the editor
// window and the web browser of the viewer. One dialog, two texts and settings.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vxq::ui {

enum class ProgramKind { HtmlEditor, WebBrowser };

class frmProgramSet : public QDialog {
  Q_OBJECT
 public:
  // frmHTMLEditorSet or frmWEBBrowserSet, with the current setting in the path box.
  explicit frmProgramSet(ProgramKind kind, QWidget* parent = nullptr);

  void Ok();
  void Browse();

  // The file dialog; tests answer it. Empty: cancelled.
  std::function<std::optional<QString>(const QString& title)> chooseFile;

  QLabel* lblPath;
  QLineEdit* txtPath;     // txtHTMLEditor or txtWEBBrowser
  QPushButton* Command1;  // OK
  QPushButton* Command2;  // Cancel
  QPushButton* Command3;  // Browse

 private:
  ProgramKind kind_;
};

}  // namespace vxq::ui

// The viewer and the editor of the main window: reading the selected message, the double
// click rule, the compose flows with the quote mark dialog, and the two program settings.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "compose/compose_flow.h"

class QListWidget;
class QWidget;

namespace vxq::ui {

class frmEdit;
class frmTextView;

class ComposeWindows : public QObject {
  Q_OBJECT
 public:
  // `list` is the main window's message list; `parent` the main window (for dialogs).
  ComposeWindows(QListWidget* list, QWidget* parent);
  ~ComposeWindows() override;

  // Rebuilds the main list without the marked entries; set by the main window.
  std::function<void()> rebuildList;
  // The quote mark dialog; tests answer it.
  QuoteMarkChooser chooseQuoteMark;

  void Read();          // the selected message in the viewer
  void OpenSelected();  // double click: own unsent messages are held and re-edited
  void ShowViewer();    // with whatever it holds
  void ShowEditor();    // a flow's editor, or an empty one
  void NewBulletin();
  void NewMail();
  void FollowUp();
  void MailReply();
  void ReEdit();
  void HtmlEditorSettings();
  void WebBrowserSettings();
  // The main window's end: the viewer and the editor close (and keep their places). False
  // when the user keeps the editor's text: the program goes on.
  bool CloseAll();

  // The viewer and the editor as far as they exist (the main window minimises them with itself).
  QList<QWidget*> Windows() const;

  frmTextView* Viewer();
  frmEdit* Editor() const;

 private:
  long SelectedNumber() const;
  // Shows the editor for a flow's draft; a second editor is not opened while one is.
  void OpenEditor(const std::optional<EditorDraft>& draft);
  bool EditorOpen() const;

  QListWidget* list_;
  QWidget* parent_;
  std::unique_ptr<frmTextView> viewer_;
  QPointer<frmEdit> editor_;
};

}  // namespace vxq::ui

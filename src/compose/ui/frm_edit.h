// The editor: To, @BBS, title and text of a bulletin or a mail, the hand-off to an outside
// text or HTML editor through the work file, and Send and Hold.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

#include "compose/compose_flow.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vxq::ui {

class frmEdit : public QMainWindow {
  Q_OBJECT
 public:
  // The work file's name is fixed now, from the opening time.
  explicit frmEdit(QWidget* parent = nullptr);

  // Fills the fields from a compose flow; without one the editor opens empty under its own
  // caption and Send and Hold use the compose type of the last flow.
  void Open(const EditorDraft* draft);
  const std::string& WorkFile() const { return workFile_; }

  void ExternalEditor();
  void HtmlEditor();
  void New();
  // Closes the editor; a text not stored is given up only when the user agrees (the close
  // box asks the same).
  void Abort();
  // Send (hold false) or Hold; closes the editor when the message is stored.
  bool Store(bool hold);
  void Cut();
  void CopyText();
  void Paste();

  // After a message was stored (the main list shows it).
  std::function<void()> stored;
  // The help page; the owner opens it.
  std::function<void()> help;

  QWidget* picEdit;
  QLabel* lblToField;
  QComboBox* cboToField;
  QLabel* lblAtBBS;
  QComboBox* cboAtbbs;
  QLabel* lblTitle;
  QLineEdit* txtTitle;
  QPlainTextEdit* txtEdit;
  QPushButton* cmdEditor;
  QPushButton* cmdHTMLEdit;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildMenus();
  QWidget* BuildFields();
  QAction* MenuAction(QMenu* menu, const char* name, const char* japanese, const char* english,
                      void (frmEdit::*slot)());
  // The focused field's text and selection commands (txtTitle, the combo boxes' line edits or
  // txtEdit).
  QWidget* FocusedField() const;
  // Selects the refused character in its field, so the user sees which one it is.
  void ShowCharacter(QWidget* field, int at, int length);
  // The text goes to the work file (`written` says whether it could) and the external text
  // editor, or the HTML editor, opens it.
  void HandOff(bool written, bool html);

  std::string workFile_;
  bool agreed_ = false;  // stored, or the user agreed to give the text up
};

}  // namespace vxq::ui

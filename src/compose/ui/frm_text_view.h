// The text viewer: one stored message with its header strip, stepping through the main
// list, delete marks, saving, copying, hand scrolling and the hand-off to the web browser.
#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>

#include "compose/hand_off.h"

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vxq::ui {

class frmTextView : public QMainWindow {
  Q_OBJECT
 public:
  // `list` is the main window's message list: the viewer always works on its selection.
  explicit frmTextView(QListWidget* list, QWidget* parent = nullptr);

  // Loads message `number` (0: nothing) and shows the window.
  void ShowMessage(long number);
  // The JIS/EUC conversion is done by the load; this shows the HTML mark and, once per
  // message, scrolls past the header.
  void Refresh();
  void NextRead();
  void PreRead();
  void NextReadDelete();
  void OpenInBrowser();
  void Save();
  void CopyText();
  void SelectAllText();
  void SetHandScroll(bool on);
  bool HandScroll() const { return handScroll_; }
  void LineDown();  // the view shows the previous line
  void LineUp();    // the view shows the next line
  // One drag-movement event at a vertical position in twips.
  void DragTo(int yTwips);
  int HeaderLines() const { return headerLines_; }
  const QString& PositionState() const { return position_; }

  // The reply entries: the owner starts the follow-up or the mail reply of the selection.
  std::function<void()> replyBulletin;
  std::function<void()> replyMail;
  // Delete marks on the selected lines of the main list (shared with the main window).
  std::function<void()> markSelected;
  // The save dialog and the file-exists question; tests answer them.
  std::function<std::optional<QString>()> chooseSaveFile;
  std::function<FileExistChoice()> askFileExists;

  QWidget* picTextView;
  QPlainTextEdit* txtTextView;
  QLabel* pnlToField;
  QLabel* pnlFrom;
  QLabel* pnlTitle;
  QLabel* pnlDate;  // a BBS header block's date and BID
  QLabel* pnlBid;
  QLabel* pnlHTML;
  QPushButton* cmdBrowser;
  QPushButton* cmdNextDel;
  QPushButton* cmdNext;
  QPushButton* cmdPre;
  QPushButton* cmdDownLoad;
  QPushButton* cmdCopy;
  QPushButton* cmdSelectAll;
  QPushButton* cmdMode;
  QPushButton* cmdUp;       // the "UP" half of cmdUpDown
  QPushButton* cmdDown;     // its "DOWN" half
  QRadioButton* optSelect;  // Option1: text selection
  QRadioButton* optHand;    // Option1: hand scrolling
  QAction* mnuSave;
  QAction* mnuClose;
  QAction* mnuPreRead;
  QAction* mnuNextRead;
  QAction* mnuNextReadDelete;
  QAction* mnuReplyBulletin;
  QAction* mnuReplyMail;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildMenus();
  QWidget* BuildButtonBar();
  void ModeButton();
  void ShowSelected();
  // Moves the list's selection to `row` alone.
  void SelectRow(int row);

  QListWidget* list_;
  int headerLines_ = 0;
  QString position_;  // "" loaded, "*" scrolled past the header, "**" end of the list
  int lastDragTwips_ = 0;
  bool handScroll_ = false;
  bool opened_ = false;
};

}  // namespace vxq::ui

/*
 * A window shows one stored message and steps through the messages of a list that belongs to
 * another window. The reading commands move that list's current row, ShowSelected takes the
 * message number from the row, and ShowMessage loads the text and header panels. Refresh then
 * scrolls past the header once per message, with position_ remembering whether that is done. Mouse
 * input either selects text or drags the page, as handScroll_ says; the event filter does the
 * dragging. Replies and the delete mark are left to callbacks the owner may set.
 */
#include "compose/ui/frm_text_view.h"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "compose/ui/frm_file_exist.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/message_table.h"
#include "store/message_text.h"
#include "store/store_text.h"
#include "ui/common/external_program.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

QString Text(const char* japanese, const char* english) {
  return ToQt(Bilingual(japanese, english));
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// Plain text format shows a title such as "<b>x</b>" literally instead of as markup. The ignored
// width policy keeps a long title from widening the window; the layout's stretch factors share out
// the width instead.
QLabel* HeaderPanel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setTextFormat(Qt::PlainText);
  l->setMargin(2);
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return l;
}

// The engine's CR LF text as the text box holds it, and back.
QString ForBox(const std::string& text) {
  // "A\r\nB" becomes "A\nB", so that each line end counts once in the box.
  QString s = ToQt(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}
// Expects bare line feeds, as the box returns them: "A\nB" becomes "A\r\nB". Text that already has
// CR LF would get a second CR.
std::string FromBox(QString text) {
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return FromQt(text);
}

const char* const kSelectModeCaption = "テキスト選択モード";
const char* const kHandModeCaption = "猫の手ｽｸﾛｰﾙﾓｰﾄﾞ";

// Compares pointers, not characters, so callers must pass one of the two constants above; an equal
// string from elsewhere could get the wrong English caption.
QString ModeCaption(const char* japanese) {
  return ToQt(Bilingual(
      japanese, japanese == kSelectModeCaption ? "Text Selection Mode" : "Hand Scroll Mode"));
}

}  // namespace

// The list is borrowed: it isn't made a child here, and the reading commands use the raw pointer,
// so it must outlive this window.
frmTextView::frmTextView(QListWidget* list, QWidget* parent) : QMainWindow(parent), list_(list) {
  setObjectName("frmTextView");
  setWindowTitle(ToQt(kAppTitle));
  BuildMenus();
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  picTextView = BuildButtonBar();
  txtTextView = new QPlainTextEdit(centre);
  txtTextView->setObjectName("txtTextView");
  txtTextView->setReadOnly(true);
  // Mouse events of a scrolling text box arrive at its viewport, so the filter for hand scrolling
  // has to sit there and not on the box itself.
  txtTextView->viewport()->installEventFilter(this);
  column->addWidget(picTextView);
  column->addWidget(txtTextView, 1);
  setCentralWidget(centre);

  // The file dialog's own overwrite question is off because Save asks one that also offers adding
  // to the file. An empty path means the user cancelled.
  chooseSaveFile = [this]() -> std::optional<QString> {
    const QString path = QFileDialog::getSaveFileName(this, Text("ファイルの保存", "Save the File"),
                                                      QString(), QStringLiteral("All File (*.*)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  // The dialog's choice starts as Cancel, so dismissing it before a button changes that leaves the
  // existing file alone.
  askFileExists = [this] {
    frmFileExist dialog(this);
    dialog.exec();
    return dialog.choice;
  };

  // Opening: the stored place, the text font and the mode of the last session.
  resize(TwipsToPixels(9600, LogicalDpi(this)), TwipsToPixels(6000, LogicalDpi(this)));
  RestoreOrCentre(this, "TextView");
  txtTextView->setFont(StoredFont(AppSettings().TextViewFontName, AppSettings().TextViewFontSize));
  // Needs the text box and both radio buttons, so it must come after they are built. Any stored
  // value but 0 means hand scrolling; closeEvent writes -1 for it.
  SetHandScroll(ReadSettingInt(Key::TextViewMode) != 0);
}

void frmTextView::BuildMenus() {
  // Takes only slots of this class that return nothing. Close is connected by hand below because
  // QWidget::close returns a bool.
  auto action = [this](QMenu* menu, const char* name, const QString& caption,
                       void (frmTextView::*slot)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = menuBar()->addMenu(Text("ファイル(&F)", "File(&F)"));
  file->setObjectName("mnuFile");
  mnuSave = action(file, "mnuSave", Text("保存", "Save"), &frmTextView::Save);
  mnuClose = file->addAction(Text("閉じる", "Close"));
  mnuClose->setObjectName("mnuClose");
  connect(mnuClose, &QAction::triggered, this, &QWidget::close);
  QMenu* view = menuBar()->addMenu(Text("表示(&D)", "View(&D)"));
  view->setObjectName("mnuDisplay");
  mnuPreRead = action(view, "mnuPreRead", Text("前を読む", "Previous"), &frmTextView::PreRead);
  mnuNextRead = action(view, "mnuNextRead", Text("次を読む", "Next"), &frmTextView::NextRead);
  mnuNextReadDelete = action(view, "mnuNextReadDelete", Text("消して次を読む", "Delete and Next"),
                             &frmTextView::NextReadDelete);
  QMenu* reply = menuBar()->addMenu(Text("返信(&R)", "Reply(&R)"));
  reply->setObjectName("mnuReply");
  mnuReplyBulletin = reply->addAction(Text("掲示板返信", "Follow Up"));
  mnuReplyBulletin->setObjectName("mnuReplyBulletin");
  // The callback is tested when the command is used, so the owner can set it after construction,
  // and the command does nothing while it is unset.
  connect(mnuReplyBulletin, &QAction::triggered, this, [this] {
    if (replyBulletin) replyBulletin();
  });
  mnuReplyMail = reply->addAction(Text("メール返信", "Reply"));
  mnuReplyMail->setObjectName("mnuReplyMail");
  connect(mnuReplyMail, &QAction::triggered, this, [this] {
    if (replyMail) replyMail();
  });
}

QWidget* frmTextView::BuildButtonBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName("picTextView");
  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(2, 2, 2, 2);
  rows->setSpacing(2);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  cmdBrowser = Button(bar, "cmdBrowser", Text("WEBブラウザ起動", "Web Browser"));
  cmdNextDel = Button(bar, "cmdNextDel", Text("削除･次", "Delete/Next"));
  cmdNext = Button(bar, "cmdNext", Text("次を読む", "Next"));
  cmdPre = Button(bar, "cmdPre", Text("前を読む", "Previous"));
  cmdDownLoad = Button(bar, "cmdDownLoad", Text("保存", "Save"));
  cmdCopy = Button(bar, "cmdCopy", Text("コピー", "Copy"));
  cmdSelectAll = Button(bar, "cmdSelectAll", Text("全てｺﾋﾟｰ", "Copy All"));
  cmdMode = Button(bar, "cmdMode", QString());
  cmdUp = Button(bar, "cmdUp", QStringLiteral("UP"));
  cmdDown = Button(bar, "cmdDown", QStringLiteral("DOWN"));
  optSelect = new QRadioButton(Text("ﾃｷｽﾄ選択", "Select Text"), bar);
  optSelect->setObjectName("optSelect");
  optHand = new QRadioButton(Text("猫の手ｽｸﾛｰﾙ", "Hand Scroll"), bar);
  optHand->setObjectName("optHand");
  pnlHTML = new QLabel(QStringLiteral("HTML"), bar);
  pnlHTML->setObjectName("pnlHTML");
  pnlHTML->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnlHTML->setMargin(2);
  QSizePolicy keepPlace = pnlHTML->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);  // the bar keeps its width when the mark shows
  pnlHTML->setSizePolicy(keepPlace);
  pnlHTML->setVisible(false);
  // Two rows, so that the window fits a screen 1024 pixels wide: what the message is done
  // with, then how it is looked at.
  for (QWidget* w : std::initializer_list<QWidget*>{cmdBrowser, cmdNextDel, cmdNext, cmdPre,
                                                    cmdDownLoad, cmdCopy, cmdSelectAll})
    buttons->addWidget(w);
  buttons->addStretch(1);
  rows->addLayout(buttons);
  auto* viewing = new QHBoxLayout;
  viewing->setSpacing(2);
  for (QWidget* w :
       std::initializer_list<QWidget*>{cmdMode, optSelect, optHand, cmdUp, cmdDown, pnlHTML})
    viewing->addWidget(w);
  viewing->addStretch(1);
  rows->addLayout(viewing);
  auto* header = new QHBoxLayout;
  header->setSpacing(2);
  pnlToField = HeaderPanel(bar, "pnlToField");
  pnlFrom = HeaderPanel(bar, "pnlFrom");
  pnlTitle = HeaderPanel(bar, "pnlTitle");
  // Shown for a message stored with a BBS's header block, which gives its date and BID.
  pnlDate = HeaderPanel(bar, "pnlDate");
  pnlBid = HeaderPanel(bar, "pnlBid");
  pnlDate->setVisible(false);
  pnlBid->setVisible(false);
  // The numbers are shares of the width. With date and BID hidden the shares are 2:2:5, so the
  // title gets 5/9 of the row; with both shown it gets 5/13.
  header->addWidget(pnlToField, 2);
  header->addWidget(pnlFrom, 2);
  header->addWidget(pnlDate, 2);
  header->addWidget(pnlBid, 2);
  header->addWidget(pnlTitle, 5);
  rows->addLayout(header);

  connect(cmdBrowser, &QPushButton::clicked, this, &frmTextView::OpenInBrowser);
  connect(cmdNextDel, &QPushButton::clicked, this, &frmTextView::NextReadDelete);
  connect(cmdNext, &QPushButton::clicked, this, &frmTextView::NextRead);
  connect(cmdPre, &QPushButton::clicked, this, &frmTextView::PreRead);
  connect(cmdDownLoad, &QPushButton::clicked, this, &frmTextView::Save);
  connect(cmdCopy, &QPushButton::clicked, this, &frmTextView::CopyText);
  connect(cmdSelectAll, &QPushButton::clicked, this, &frmTextView::SelectAllText);
  connect(cmdMode, &QPushButton::clicked, this, &frmTextView::ModeButton);
  connect(cmdUp, &QPushButton::clicked, this, &frmTextView::LineUp);
  connect(cmdDown, &QPushButton::clicked, this, &frmTextView::LineDown);
  // Uses clicked and not toggled: SetHandScroll checks these buttons itself, which would emit
  // toggled and call it again.
  connect(optSelect, &QRadioButton::clicked, this, [this] { SetHandScroll(false); });
  connect(optHand, &QRadioButton::clicked, this, [this] { SetHandScroll(true); });
  // Any key typed on the Next button reads on.
  cmdNext->installEventFilter(this);
  return bar;
}

// Number 0 returns silently and an unreadable message gives a box; in both cases the former
// message, its panels and position_ stay as they were. Otherwise the window is filled and brought
// up, but the scroll past the header is left to Refresh.
void frmTextView::ShowMessage(long number) {
  Trace("TextShow");
  if (number == 0) return;
  const std::optional<ViewedMessage> m = ReadForView(number);
  if (!m) {
    Ui().MessageBox(Bilingual("メッセージはありません", "There is no such message."),
                    BoxIcon::Exclamation, kBoxTitle);
    return;
  }
  const MessageEntry& entry = Table()[EntryLookup(number)];
  // A message without a header scrolls nowhere.
  headerLines_ = m->headerLines > 0 ? m->headerLines : 0;
  setWindowTitle(ToQt(entry.Title));
  // The font command of the main window may have changed the face since the last message.
  txtTextView->setFont(StoredFont(AppSettings().TextViewFontName, AppSettings().TextViewFontSize));
  txtTextView->setPlainText(ForBox(m->text));
  // Only noted here; Refresh turns the property into the mark's visibility.
  pnlHTML->setProperty("hasHtml", m->hasHtml);
  // Keeps the part before the first dot: "BBS1.AREA.XX" gives "BBS1", so a message to ALL shows
  // "To: ALL@BBS1". Without a dot, find returns npos and the whole name stays.
  const std::string at = entry.AtBbs.substr(0, entry.AtBbs.find('.'));
  // Points into `m`, so it is valid only within this call. When it is null, To and From come from
  // the table entry instead.
  const BbsHeaderBlock* block = m->bbsHeader ? &*m->bbsHeader : nullptr;
  pnlToField->setText(ToQt("To: " + (block ? block->to : entry.To + "@" + at)));
  pnlFrom->setText(ToQt("From: " + (block ? block->from : entry.From)));
  pnlTitle->setText(ToQt("Subject: " + m->subject));
  pnlDate->setText(block ? ToQt("Date: " + block->date) : QString());
  pnlBid->setText(block ? ToQt("BID: " + block->bid) : QString());
  pnlDate->setVisible(block != nullptr);
  pnlBid->setVisible(block != nullptr);
  // A status such as "PN" turns the bulletin reply off; an empty one leaves it on.
  mnuReplyBulletin->setEnabled(entry.Status.empty() || entry.Status[0] != 'P');
  // Cleared before the window is shown, because activation calls Refresh, which scrolls only while
  // this is empty.
  position_.clear();
  // show() alone would leave a minimized window minimized.
  if (isMinimized()) showNormal();
  show();
  // Comes last, so a failed write costs only a log line and the message is already on screen.
  if (!WriteViewedRaw(m->raw)) LogLine("TextView>READhtml.TXT: " + ToSjis("書き込めません"));
}

// Runs at each activation of the window as well as after a reading command. The HTML mark is
// updated every time, but the scroll happens only while position_ is empty; setting "*" afterwards
// keeps a later activation from moving the reader's place. With 12 header lines a bar at 0 goes to
// 12, or to its maximum if that is less.
void frmTextView::Refresh() {
  pnlHTML->setVisible(pnlHTML->property("hasHtml").toBool());
  if (!position_.isEmpty()) return;
  QScrollBar* bar = txtTextView->verticalScrollBar();
  bar->setValue(bar->value() + headerLines_);
  position_ = QStringLiteral("*");
}

void frmTextView::SelectRow(int row) {
  list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// The first five characters of the row's text hold the message number, so a change to the list's
// column layout must be matched here.
void frmTextView::ShowSelected() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  ShowMessage(NumberValue(FromQt(item->text().left(5))));
}

// The following message is one row higher, so row 0 is the end: from row 4 this goes to row 3.
// Without a current row it does nothing. At the end "**" is set, which, not being empty, also
// stops Refresh from scrolling the message still shown.
void frmTextView::NextRead() {
  Trace("cmdNext_Click");
  const int i = list_->currentRow();
  if (i < 0) return;
  if (i == 0) {
    // Japanese in both interfaces.
    QApplication::beep();
    Ui().MessageBox(ToSjis("これ以降のメッセージはありません"), BoxIcon::Exclamation, kBoxTitle);
    position_ = QStringLiteral("**");
    return;
  }
  SelectRow(i - 1);
  ShowSelected();
  if (position_ != QStringLiteral("**")) position_.clear();
  Refresh();
}

void frmTextView::PreRead() {
  Trace("cmdPre_Click");
  const int i = list_->currentRow();
  if (i < 0) return;
  // The earliest message is in the last row: with 10 rows, row 9 stops here and row 8 still moves
  // on to 9.
  if (i >= list_->count() - 1) {
    Ui().MessageBox(Bilingual("これ以前のメッセージはありません", "No message before this."),
                    BoxIcon::Exclamation, kBoxTitle);
    return;
  }
  SelectRow(i + 1);
  ShowSelected();
  position_.clear();
  Refresh();
}

void frmTextView::NextReadDelete() {
  Trace("cmdNextDel_Click");
  // Called before the row moves, while the message just read is still the current one. The row is
  // fetched after it, so a change the callback makes to the list is taken into account.
  if (markSelected) markSelected();
  const int i = list_->currentRow();
  if (i <= 0) {
    NextRead();  // the message at the top of the list
    return;
  }
  SelectRow(i - 1);
  ShowSelected();
  position_.clear();
  Refresh();
}

void frmTextView::OpenInBrowser() {
  Trace("cmdBrowser_Click");
  OpenInWebBrowser(WriteBrowserPage());
}

// A new file is written outright; for an existing one the answer decides: Cancel writes nothing,
// Add appends, and the remaining choice replaces it. What is saved is the text in the box, with
// its line ends turned back to CR LF.
void frmTextView::Save() {
  Trace("cmdDownLoad_Click");
  const std::optional<QString> chosen = chooseSaveFile();
  if (chosen) {
    const std::string path = chosen->toStdString();  // a host path, as the dialog gives it
    const std::string text = FromBox(txtTextView->toPlainText());
    bool add = false;
    bool write = true;
    if (QFileInfo::exists(*chosen)) {
      const FileExistChoice choice = askFileExists();
      write = choice != FileExistChoice::Cancel;
      add = choice == FileExistChoice::Add;
    }
    if (write && !SaveText(path, text, add)) {
      Ui().MessageBox(
          Bilingual("ファイルに書き込めません: ", "Cannot write the file: ") + FromQt(*chosen),
          BoxIcon::Exclamation, kBoxTitle);
    }
  }
  // The dialog may have moved the current folder.
  if (!AppState().ProgramDir.empty() && ::chdir(AppState().ProgramDir.c_str()) != 0)
    LogLine("TextView>chdir " + AppState().ProgramDir);
}

void frmTextView::CopyText() { txtTextView->copy(); }

// copy() takes only the selection, so everything is selected first; the selection stays
// afterwards.
void frmTextView::SelectAllText() {
  txtTextView->selectAll();
  txtTextView->copy();
}

// The one place that changes the mode, keeping the flag, the radio buttons, the text flags and the
// cursor in step. Neither set of text flags includes editing, so the box stays read-only. Without
// text interaction a drag can't select text while it scrolls.
void frmTextView::SetHandScroll(bool on) {
  handScroll_ = on;
  optSelect->setChecked(!on);
  optHand->setChecked(on);
  txtTextView->setTextInteractionFlags(
      on ? Qt::NoTextInteraction : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  txtTextView->viewport()->setCursor(on ? Qt::OpenHandCursor : Qt::IBeamCursor);
}

void frmTextView::ModeButton() {
  // The caption names the mode a press selects.
  if (cmdMode->text() == ModeCaption(kSelectModeCaption)) {
    SetHandScroll(false);
    cmdMode->setText(ModeCaption(kHandModeCaption));
  } else {
    SetHandScroll(true);
    cmdMode->setText(ModeCaption(kSelectModeCaption));
  }
}

void frmTextView::LineDown() {
  QScrollBar* bar = txtTextView->verticalScrollBar();
  bar->setValue(bar->value() - 1);
}

void frmTextView::LineUp() {
  QScrollBar* bar = txtTextView->verticalScrollBar();
  bar->setValue(bar->value() + 1);
}

// Moves the page one line at most per mouse event. From 1000 to 1045 the difference is 45, above
// 30, so it scrolls; from there to 1060 it is 15 and nothing moves. The last position is updated
// either way, so small steps don't add up.
void frmTextView::DragTo(int yTwips) {
  const int d = yTwips - lastDragTwips_;
  lastDragTwips_ = yTwips;
  if (d > 30)
    LineDown();
  else if (d < -30)
    LineUp();
}

// The base class handles the event first, so Refresh works on a window that has already taken in
// its activation.
bool frmTextView::event(QEvent* e) {
  const bool handled = QMainWindow::event(e);
  if (e->type() == QEvent::WindowActivate) Refresh();
  return handled;
}

bool frmTextView::eventFilter(QObject* watched, QEvent* e) {
  if (watched == cmdNext && e->type() == QEvent::KeyPress) {
    // Tab still moves on to the next control.
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
      NextRead();
      // Swallows the key, so that the button doesn't also act on Space and read on twice.
      return true;
    }
  }
  if (watched == txtTextView->viewport() && handScroll_) {
    const bool press = e->type() == QEvent::MouseButtonPress;
    const bool move = e->type() == QEvent::MouseMove;
    // Both kinds are consumed in hand mode, even a move with no button held, so the text box never
    // sees them. A press only sets the starting point; a move scrolls while the left button is
    // down.
    if (press || move) {
      const auto* m = static_cast<QMouseEvent*>(e);
      const int y = PixelsToTwips(static_cast<int>(m->position().y()), LogicalDpi(this));
      if (press)
        lastDragTwips_ = y;
      else if (m->buttons() & Qt::LeftButton)
        DragTo(y);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

// Marks that the window was really shown; closeEvent relies on it.
void frmTextView::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  opened_ = true;
}

void frmTextView::closeEvent(QCloseEvent* e) {
  // A window that was never shown has no place or mode of the user's to keep, so the stored ones
  // remain. The place is also skipped while minimized, but the mode is still written.
  if (opened_) {
    LogUnwritten("frmTextView_Unload", WriteSetting(Key::TextViewMode, handScroll_ ? "-1" : "0"));
    if (!isMinimized()) SaveWinPos(this, "TextView");
  }
  QMainWindow::closeEvent(e);
}

}  // namespace vxq::ui

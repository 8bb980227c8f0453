/*
 * Shows the window in which a message is written, and hands its text to an outside editor or to
 * the store. Open fills the fields from a draft; Store checks them for characters Shift-JIS lacks,
 * converts them and calls ComposeSend. The text may live in two places, the text box and the work
 * file, and ComposeSend joins them, so HandOff empties the box once its text is in the file.
 * `agreed_` tells closeEvent that the text may go without a question. Inside the window text is
 * Unicode with LF; the engine's form is CP932 with CR LF.
 */
#include "compose/ui/frm_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "compose/compose_send.h"
#include "compose/hand_off.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/ui/frm_about.h"
#include "ui/common/external_program.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

// A twip is 1/1440 inch, so at 96 dpi this limit is 9975 / 15 = 665 pixels.
constexpr int kTextMaxTwips = 9975;

QString Text(const char* japanese, const char* english) {
  return AppState().LanguageEnglish == 1 ? QString::fromUtf8(english) : QString::fromUtf8(japanese);
}

QComboBox* EditableList(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  // Without this, pressing Enter in the box would add the typed address to its list of choices.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setFont(FixedSysFont());
  return c;
}

void Fill(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& item : items)
    if (!item.empty()) box->addItem(ToQt(item));
}

// The editor's text (UTF-8, LF) as the engine keeps it (CR LF).
std::string Utf8Lines(QString text) {
  // The text box separates lines with a bare LF. The result stays UTF-8, as the outside editors
  // expect it; ComposeSend converts the work file later.
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text.toStdString();
}

}  // namespace

frmEdit::frmEdit(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmEdit");
  // Closing the editor must not end the program, even when no other window is visible.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(Text("VXQ-NEWS for Windows テキストエディタ", "VXQ-NEWS for Windows Text Editor"));
  BuildMenus();
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  picEdit = BuildFields();
  txtEdit = new QPlainTextEdit(centre);
  txtEdit->setObjectName("txtEdit");
  txtEdit->setFont(StoredFont(AppSettings().TextViewFontName, AppSettings().TextViewFontSize));
  column->addWidget(picEdit);
  // Left alignment goes with the fixed width set in resizeEvent: in a wide window the spare room
  // stays on the right.
  column->addWidget(txtEdit, 1, Qt::AlignLeft);
  setCentralWidget(centre);

  // The default size is 640 by 400 pixels at 96 dpi. It is set before the stored place is applied,
  // since a later resize would override a restored size.
  resize(TwipsToPixels(9600, LogicalDpi(this)), TwipsToPixels(6000, LogicalDpi(this)));
  RestoreOrCentre(this, "Editor");
  // The name is taken once, from the time the window is made: 14:05:09 gives "140509.HTM". Both
  // outside editors and Store use this one path, so repeated hand-offs work on the same file.
  workFile_ = UserFile(WorkFileName(LocalTime(Clk())));
}

// `slot` takes no argument, and Qt drops the checked flag that `triggered` carries. Hold and Send
// need a value for Store, so BuildMenus connects them through lambdas instead.
QAction* frmEdit::MenuAction(QMenu* menu, const char* name, const char* japanese,
                             const char* english, void (frmEdit::*slot)()) {
  QAction* a = menu->addAction(Text(japanese, english));
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, slot);
  return a;
}

void frmEdit::BuildMenus() {
  QMenu* file = menuBar()->addMenu(Text("ファイル", "File"));
  file->setObjectName("mnuFile");
  MenuAction(file, "mnuEditNew", "新規作成", "New", &frmEdit::New);
  MenuAction(file, "mnuEditCancel", "取り消し", "Abort", &frmEdit::Abort);
  QAction* reserve = file->addAction(Text("送信保留", "Hold"));
  reserve->setObjectName("mnuReserve");
  connect(reserve, &QAction::triggered, this, [this] { Store(true); });
  QAction* exit = file->addAction(Text("送信予約", "Send"));
  exit->setObjectName("mnuEditExit");
  connect(exit, &QAction::triggered, this, [this] { Store(false); });
  QMenu* edit = menuBar()->addMenu(Text("編集(&E)", "Edit(&E)"));
  edit->setObjectName("mnuEdit");
  MenuAction(edit, "mnuCut", "切り取り", "Cut", &frmEdit::Cut);
  MenuAction(edit, "mnuCopy", "コピー", "Copy", &frmEdit::CopyText);
  MenuAction(edit, "mnuPaste", "貼り付け", "Paste", &frmEdit::Paste);
  QMenu* helpMenu = menuBar()->addMenu(Text("ヘルプ(&H)", "Help"));
  helpMenu->setObjectName("mnuHelp0");
  QAction* contents = helpMenu->addAction(Text("目次", "Contents"));
  contents->setObjectName("mnuHelp");
  connect(contents, &QAction::triggered, this, [this] {
    if (help) help();
  });
  QAction* about = helpMenu->addAction(Text("バージョン情報", "About"));
  about->setObjectName("mnuAbout");
  connect(about, &QAction::triggered, this, [this] {
    frmAbout box(this);
    CentreOnScreen(&box);
    box.exec();
  });
}

QWidget* frmEdit::BuildFields() {
  auto* bar = new QWidget(this);
  bar->setObjectName("picEdit");
  auto* grid = new QGridLayout(bar);
  grid->setContentsMargins(4, 4, 4, 4);
  lblToField = new QLabel(Text("宛先", "To"), bar);
  lblToField->setObjectName("lblToField");
  cboToField = EditableList(bar, "cboToField");
  lblAtBBS = new QLabel(QStringLiteral("@BBS"), bar);
  lblAtBBS->setObjectName("lblAtBBS");
  cboAtbbs = EditableList(bar, "cboAtbbs");
  lblTitle = new QLabel(Text("ﾀｲﾄﾙ", "Title"), bar);
  lblTitle->setObjectName("lblTitle");
  txtTitle = new QLineEdit(bar);
  txtTitle->setObjectName("txtTitle");
  txtTitle->setFont(FixedSysFont());
  cmdEditor = new QPushButton(Text("ｴﾃﾞｨﾀ起動", "Ext.Editor"), bar);
  cmdEditor->setObjectName("cmdEditor");
  cmdHTMLEdit = new QPushButton(QStringLiteral("HTML Editor"), bar);
  cmdHTMLEdit->setObjectName("cmdHTMLEdit");
  for (QPushButton* b : {cmdEditor, cmdHTMLEdit}) b->setAutoDefault(false);
  grid->addWidget(lblToField, 0, 0);
  grid->addWidget(cboToField, 0, 1);
  grid->addWidget(lblAtBBS, 0, 2);
  grid->addWidget(cboAtbbs, 0, 3);
  grid->addWidget(cmdEditor, 0, 4);
  grid->addWidget(lblTitle, 1, 0);
  // The title spans columns 1 to 3, below both address boxes and the @BBS label. Columns 1 and 3
  // share the extra width, and the buttons in column 4 keep theirs.
  grid->addWidget(txtTitle, 1, 1, 1, 3);
  grid->addWidget(cmdHTMLEdit, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  connect(cmdEditor, &QPushButton::clicked, this, &frmEdit::ExternalEditor);
  connect(cmdHTMLEdit, &QPushButton::clicked, this, &frmEdit::HtmlEditor);
  return bar;
}

void frmEdit::Open(const EditorDraft* d) {
  txtEdit->clear();
  // Without a draft only the text is cleared, and the title bar and the fields stay as the
  // constructor made them.
  if (d) {
    setWindowTitle(ToQt(d->caption));
    Fill(cboToField, d->toList);
    Fill(cboAtbbs, d->atBbsList);
    // The edit texts are set after the lists are filled, because adding the first item to an empty
    // box makes it the current text and would replace the draft's address.
    cboToField->setEditText(ToQt(d->to));
    cboAtbbs->setEditText(ToQt(d->atBbs));
    // Mail hides the @BBS box, and a draft for a bulletin shows it.
    lblAtBBS->setVisible(!d->mail);
    cboAtbbs->setVisible(!d->mail);
    txtTitle->setText(ToQt(d->title));
    // The engine's CR LF becomes LF here, and Store turns it back.
    txtEdit->setPlainText(ToQt(d->text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
  }
  show();
  raise();
  activateWindow();
  txtEdit->setFocus();
}

// `written` is the result of saving the text to the work file, which the callers do before this
// runs. When it is false the box keeps the text, since the file may not have it.
void frmEdit::HandOff(bool written, bool html) {
  const std::string& program = html ? AppSettings().HTMLEditor : AppSettings().Editor;
  const std::string title = html ? Bilingual("ＨＴＭＬエディタの起動", "HTML Editor")
                                 : Bilingual("外部テキストエディタの起動", "External Editor");
  if (!written) {
    Ui().MessageBox(
        Bilingual("作業ファイルを書けません: ", "Cannot write the work file: ") + workFile_,
        BoxIcon::Exclamation, title);
    return;
  }
  // The work file now holds this text, and ComposeSend would add it to whatever is still in the
  // box, so leaving it here would send it twice. If the program does not start, the text is still
  // in the file and goes out with Send.
  txtEdit->clear();
  if (!StartExternal(program, workFile_)) {
    const std::string name = html ? Bilingual("ＨＴＭＬエディタ", "the HTML editor")
                                  : Bilingual("外部テキストエディタ", "the external text editor");
    Ui().MessageBox(
        Bilingual("指定した", "Cannot start ") + name + " [ " + program +
            Bilingual(" ] が起動できません。", " ].") +
            NotStartedHelp(program, html ? ProgramSetting::HTMLEditor : ProgramSetting::Editor),
        BoxIcon::Exclamation, title);
  }
}

void frmEdit::ExternalEditor() {
  Trace("cmdEditor_Click");
  HandOff(PrependToWorkFile(workFile_, Utf8Lines(txtEdit->toPlainText())), false);
}

void frmEdit::HtmlEditor() {
  Trace("cmdHTMLEdit_Click");
  HandOff(WorkFileToHtml(workFile_, Utf8Lines(txtEdit->toPlainText())), true);
}

// Only the text box is emptied. The address, the title and the compose type stay as they are.
void frmEdit::New() { txtEdit->clear(); }

void frmEdit::Abort() {
  Trace("mnuEditCancel_Click");
  close();  // asks when there is text
}

// Returns true only when the message was stored. Every other way out leaves the window open with
// its text, so the user can correct it and choose Send or Hold again.
bool frmEdit::Store(bool hold) {
  // Nothing the user typed is replaced: a character Shift-JIS cannot hold is refused first.
  struct Field {
    QWidget* widget;
    QString text;
    const char* japanese;
    const char* english;
  };
  // The order here is the order of checking: the first field with a bad character is reported and
  // the rest wait for the next try.
  const Field fields[] = {{cboToField, cboToField->currentText(), "宛先", "the To field"},
                          {cboAtbbs, cboAtbbs->currentText(), "@BBS", "the @BBS field"},
                          {txtTitle, txtTitle->text(), "タイトル", "the title"},
                          {txtEdit, txtEdit->toPlainText(), "本文", "the text"}};
  for (const Field& f : fields) {
    const std::string bad = RefuseNonSjis(f.text.toStdString(), f.japanese, f.english);
    if (bad.empty()) continue;
    // Position and length count UTF-16 units, as the selections in Qt do. U+1F600 takes two units,
    // so its length is 2, and one unit would select half of it.
    ShowCharacter(f.widget, f.text.indexOf(QString::fromStdString(bad)),
                  QString::fromStdString(bad).size());
    return false;
  }
  EditorContent c;
  c.to = FromQt(cboToField->currentText());
  c.atBbs = FromQt(cboAtbbs->currentText());  // a mail's address is the To box alone
  c.title = FromQt(txtTitle->text());
  c.text =
      FromQt(QString(txtEdit->toPlainText()).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
  c.workFile = workFile_;
  if (ComposeSend(c, hold) != SendResult::Stored) return false;
  // The text is still in the box at this point. Without the flag, close() below would ask whether
  // to abandon a message that has just been stored.
  agreed_ = true;
  if (stored) stored();
  close();
  return true;
}

void frmEdit::ShowCharacter(QWidget* field, int at, int length) {
  field->setFocus();
  // The casts give null for a widget of another type, so just the branch that fits the field acts.
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->setSelection(at, length);
  if (auto* box = qobject_cast<QComboBox*>(field)) box->lineEdit()->setSelection(at, length);
  if (field == txtEdit) {
    QTextCursor cursor = txtEdit->textCursor();
    cursor.setPosition(at);
    // KeepAnchor leaves the anchor at `at` while the cursor moves on, which selects the character.
    cursor.setPosition(at + length, QTextCursor::KeepAnchor);
    txtEdit->setTextCursor(cursor);
  }
}

QWidget* frmEdit::FocusedField() const {
  QWidget* w = QApplication::focusWidget();
  // The focus may be nowhere or in another window, such as the viewer. Cut and Copy then act on
  // the text box and leave the other window alone.
  return w && isAncestorOf(w) ? w : txtEdit;
}

void frmEdit::Cut() {
  QWidget* w = FocusedField();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->cut();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->cut();
}

void frmEdit::CopyText() {
  QWidget* w = FocusedField();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->copy();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->copy();
}

void frmEdit::Paste() {
  // Paste goes to the text box even when another field has the focus. The clipboard is inserted as
  // plain text at the cursor and replaces a selection.
  txtEdit->setFocus();
  txtEdit->insertPlainText(QApplication::clipboard()->text());
}

void frmEdit::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // The box follows the window up to the limit: at 96 dpi a central widget 500 pixels wide gives
  // 500, one of 800 gives 665.
  txtEdit->setFixedWidth(
      std::min(centralWidget()->width(), TwipsToPixels(kTextMaxTwips, LogicalDpi(this))));
}

void frmEdit::closeEvent(QCloseEvent* e) {
  // Abort and the close box alike: a typed text is not thrown away unasked.
  if (!agreed_ && !txtEdit->toPlainText().isEmpty() &&
      !Ui().AskDefaultNo(Bilingual("書き込みを中断しますか？", "Write abort?"), BoxIcon::Question,
                         kBoxTitle)) {
    // Ignoring the event keeps the window open and makes close() return false, which
    // ComposeWindows::CloseAll takes as the sign to let the program go on.
    e->ignore();
    return;
  }
  // Once the user has agreed, a further close event does not ask again.
  agreed_ = true;
  // A minimised window has no useful place to remember, so the earlier stored one is kept.
  if (!isMinimized()) SaveWinPos(this, "Editor");
  // An aborted message never gets as far as the ToolBarEnable in ComposeSend, so the compose
  // buttons that the flow switched off come back here.
  ToolBarEnable();
  QMainWindow::closeEvent(e);
}

}  // namespace vxq::ui

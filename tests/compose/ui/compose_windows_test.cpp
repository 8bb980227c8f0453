// The viewer, the editor and their dialogs on the main window's list, as a user drives them:
// reading and stepping, marks, saving, hand scrolling, the browser, composing, the outside
// editor, abort, and the characters Shift-JIS cannot hold.
#include "compose/ui/compose_windows.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include "compose/ui/frm_edit.h"
#include "compose/ui/frm_program_set.h"
#include "compose/ui/frm_re_mark.h"
#include "compose/ui/frm_text_view.h"
#include "config/profile.h"
#include "core/services.h"
#include "core/sjis.h"
#include "store/message_table.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"
#include "ui/main/message_list.h"
#include "ui/main_window_support.h"

using namespace vxq;
using namespace vxq::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Text as the host's input method delivers it: a committed string.
void Commit(QWidget* field, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(field, &event);
}

// A main window on a store of the given entries, with the viewer and editor installed.
struct Desk {
  explicit Desk(const QString& entries, int language = 0) {
    test::Station(env, "AUTO", language);
    const std::vector<MessageEntry> list = Entries(entries);
    WriteStore(env, list);
    LoadTable(list);
    main.Load();
    compose = new ui::ComposeWindows(main.lstMenu, &main);
    compose->chooseQuoteMark = [](const QuoteChoices&) { return true; };  // ">" stays
    main.SetComposeWindows(compose);
    main.ListBuild("!K");
  }
  // Saving moves into the program directory, which goes with the test.
  ~Desk() { (void)::chdir("/"); }
  void Select(int row) { main.lstMenu->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }
  ui::frmTextView* Viewer() { return compose->Viewer(); }
  QString ViewText() { return Viewer()->txtTextView->toPlainText(); }
  std::string LastBox() { return env.ui.boxes.empty() ? "" : env.ui.boxes.back().text; }
  // An executable shell script in the test folder.
  std::string Script(const std::string& name, const std::string& body) {
    env.Write(name, "#!/bin/sh\n" + body + "\n");
    ::chmod(env.Path(name).c_str(), 0755);
    return env.Path(name);
  }

  TestEnv env;
  ui::frmMain main;
  ui::ComposeWindows* compose;
};

}  // namespace

class ComposeWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // JIS and EUC messages show in Shift-JIS when opened and after Next and Previous; the
  // header strip, READhtml.TXT and the end-of-list messages.
  void readAndStep() {
    Desk s("1:B$:ALL:JPN.AS:JA2ABC;2:B$;3:PF:JA1XYZ:JA1BBS.TKY");
    s.env.Write("1", "Subject: euc (EUC)\r\n\r\n" + std::string("\xa4\xa2\xa4\xa4") + "\r\n");
    s.env.Write("2", "Subject: jis [JIS]\r\n\r\n\x1b$B$\"\x1b(B\r\n");
    s.env.Write("3", "From: JA2ABC\r\n\r\nplain\r\n/EX\r\nafter the end\r\n");
    s.Select(1);  // 2
    s.compose->Read();
    ui::frmTextView* v = s.Viewer();
    QVERIFY(v->isVisible());
    QCOMPARE(s.ViewText(), U("Subject: jis [JIS]\n\nあ\n"));
    QCOMPARE(v->pnlTitle->text(), U("Subject: jis [JIS]"));
    QCOMPARE(v->windowTitle(), U("t2"));
    QCOMPARE(s.env.Read("READhtml.TXT"), s.env.Read("2"));
    v->PreRead();  // 1, the oldest
    QCOMPARE(s.ViewText(), U("Subject: euc (EUC)\n\nあい\n"));
    QCOMPARE(v->pnlToField->text(), U("To: ALL@JPN"));
    QCOMPARE(v->pnlFrom->text(), U("From: JA2ABC"));
    v->PreRead();  // nothing before it
    QCOMPARE(s.LastBox(), ToSjis("これ以前のメッセージはありません"));
    v->NextRead();
    v->NextRead();  // 3, the newest: "/EX" ends the text, the reply rule of a mail
    QCOMPARE(s.ViewText(), U("From: JA2ABC\n\nplain\n/EX\n"));
    QCOMPARE(v->pnlToField->text(), U("To: JA1XYZ@JA1BBS"));
    QVERIFY(!v->mnuReplyBulletin->isEnabled());
    QVERIFY(v->mnuReplyMail->isEnabled());
    const size_t boxes = s.env.ui.boxes.size();
    v->NextRead();  // the top of the list
    QCOMPARE(s.env.ui.boxes.size(), boxes + 1);
    QCOMPARE(s.LastBox(), ToSjis("これ以降のメッセージはありません"));
    QCOMPARE(v->PositionState(), QStringLiteral("**"));
    QCOMPARE(s.main.lstMenu->currentRow(), 0);
    // A number with no readable file.
    std::filesystem::remove(s.env.Path("2"));
    s.Select(1);
    s.compose->Read();
    QCOMPARE(s.LastBox(), ToSjis("メッセージはありません"));
    QCOMPARE(s.ViewText(), U("From: JA2ABC\n\nplain\n/EX\n"));
  }

  // A message stored as FBB 7.0.11 showed it: the header strip takes From, To, the date, the
  // BID and the subject from FBB's block; the text shows alone, and a reply quotes only it.
  void fbbHeaderBlockInTheStripAndOutOfTheQuote() {
    Desk s("1:AF:ALL:WW:JA1DEF");
    const std::string text = "Type H at\r\n(1) JA1BBS BBS (H for help) >\r\n\r\nend\r\n";
    s.env.Write("1",
                "From        : JA1DEF\r\nTo          : ALL@WW      \r\nType/Status : B$\r\n"
                "Date/Time   : 02-Jan-27 13:36\r\nBID (MID)   : 101_JA1BBS\r\nMessage #   : 101\r\n"
                "Subject     : Quote test\r\n\r\n(This message has been read 1   times so far "
                "in this BBS).\r\n\r\n" +
                    text + "\r\n         --- End of message#: 101 from JA1DEF to ALL ---\r\n\r\n");
    s.compose->Read();
    ui::frmTextView* v = s.Viewer();
    QCOMPARE(v->pnlFrom->text(), U("From: JA1DEF"));
    QCOMPARE(v->pnlToField->text(), U("To: ALL@WW"));
    QCOMPARE(v->pnlDate->text(), U("Date: 02-Jan-27 13:36"));
    QCOMPARE(v->pnlBid->text(), U("BID: 101_JA1BBS"));
    QCOMPARE(v->pnlTitle->text(), U("Subject: Quote test"));
    QVERIFY(v->pnlBid->isVisibleTo(v));
    QCOMPARE(s.ViewText(), U("Type H at\n(1) JA1BBS BBS (H for help) >\n\nend\n"));
    v->mnuReplyBulletin->trigger();
    ui::frmEdit* e = s.compose->Editor();
    QVERIFY(e);
    QCOMPARE(e->txtEdit->toPlainText(), U(">Type H at\n>(1) JA1BBS BBS (H for help) >\n>\n>end\n"));
  }

  void englishMessagesAndNextOnTopStaysJapanese() {
    Desk s("1:B$;2:B$", 1);
    s.Select(1);
    s.compose->Read();
    s.Viewer()->PreRead();
    QCOMPARE(s.LastBox(), std::string("No message before this."));
    s.Select(0);
    s.Viewer()->NextRead();
    QCOMPARE(s.LastBox(), ToSjis("これ以降のメッセージはありません"));
    QCOMPARE(s.Viewer()->mnuSave->text(), QStringLiteral("Save"));
  }

  // The view starts at the empty line after the header; a text without one is not scrolled.
  void headerScroll() {
    Desk s("1:B$;2:B$");
    std::string body;
    for (int i = 0; i < 80; ++i) body += "line " + std::to_string(i) + "\r\n";
    s.env.Write("1", "R:1\r\nR:2\r\nFrom: A\r\nSubject: s\r\n\r\n" + body);
    s.env.Write("2", body);
    s.Select(0);  // 2, no empty line: the first message of the window
    s.compose->Read();
    QCOMPARE(s.Viewer()->HeaderLines(), 0);
    QCOMPARE(s.Viewer()->txtTextView->verticalScrollBar()->value(), 0);
    s.Viewer()->PreRead();
    QCOMPARE(s.Viewer()->HeaderLines(), 4);
    QCOMPARE(s.Viewer()->txtTextView->verticalScrollBar()->value(), 4);
    // Refreshing again (the window activated again) does not scroll on.
    s.Viewer()->Refresh();
    QCOMPARE(s.Viewer()->txtTextView->verticalScrollBar()->value(), 4);
    s.Viewer()->LineDown();
    QCOMPARE(s.Viewer()->txtTextView->verticalScrollBar()->value(), 3);
    s.Viewer()->LineUp();
    s.Viewer()->LineUp();
    QCOMPARE(s.Viewer()->txtTextView->verticalScrollBar()->value(), 5);
  }

  void deleteAndNextMarksTheLine() {
    Desk s("1:B$;2:B$;3:B$");
    s.Select(1);
    s.compose->Read();
    s.Viewer()->NextReadDelete();
    QCOMPARE(Table()[EntryLookup(2)].Status, std::string("B$K"));
    QVERIFY(s.main.lstMenu->item(1)->text().startsWith(U("00002 B$K")));
    QCOMPARE(s.main.lstMenu->currentRow(), 0);
    QCOMPARE(s.Viewer()->windowTitle(), U("t3"));
    QVERIFY(AppState().StoreChanged);
  }

  // Save onto a file that exists opens the file-exists dialog; the user's button decides.
  void saveNewAddOverwriteCancel() {
    Desk s("1:B$");
    s.env.Write("1", "text\r\n");
    s.compose->Read();
    ui::frmTextView* v = s.Viewer();
    const QString path = QString::fromStdString(s.env.Path("saved.txt"));
    v->chooseSaveFile = [&] { return std::optional<QString>(path); };
    v->cmdDownLoad->click();  // a new file: no question
    QCOMPARE(s.env.Read("saved.txt"), std::string("text\r\n\r\n"));
    struct Case {
      const char* button;
      std::string after;
    } cases[] = {{"cmdAdd", "text\r\n\r\ntext\r\n\r\n"},
                 {"cmdCancel", "text\r\n\r\ntext\r\n\r\n"},
                 {"cmdOver", "text\r\n\r\n"}};
    for (const Case& c : cases) {
      QString asked;
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog->objectName() != "frmFileExist") return;
        asked = dialog->findChild<QLabel*>("lblText")->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
        if (QApplication::activeModalWidget() == dialog) dialog->close();  // never hang
      });
      watch.start(20);
      QTest::mouseClick(v->cmdDownLoad, Qt::LeftButton);
      watch.stop();
      QCOMPARE(asked, U("指定したファイルは存在します"));
      QCOMPARE(s.env.Read("saved.txt"), c.after);
    }
    v->chooseSaveFile = [] { return std::optional<QString>(); };  // cancelled: silence
    v->Save();
    QVERIFY(s.env.ui.boxes.empty());
  }

  // More than 30 twips between two drag events moves one line; 30 does not. The mode
  // button, the option buttons and the mode kept in the settings file.
  void handScrolling() {
    Desk s("1:B$");
    std::string body;
    for (int i = 0; i < 80; ++i) body += "line\r\n";
    s.env.Write("1", body);
    s.compose->Read();
    ui::frmTextView* v = s.Viewer();
    QScrollBar* bar = v->txtTextView->verticalScrollBar();
    bar->setValue(10);
    v->DragTo(0);
    v->DragTo(31);
    QCOMPARE(bar->value(), 9);
    v->DragTo(61);
    QCOMPARE(bar->value(), 9);
    v->DragTo(30);
    QCOMPARE(bar->value(), 10);
    // A real drag in hand-scrolling mode: a move of 3 pixels (45 twips at 96 dpi) is a line.
    v->SetHandScroll(true);
    QWidget* view = v->txtTextView->viewport();
    const int step = ui::TwipsToPixels(45, ui::LogicalDpi(v));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(view, QPoint(20, 20 + step));
    QCOMPARE(bar->value(), 9);
    QTest::mouseMove(view, QPoint(20, 20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(bar->value(), 10);
    QVERIFY(!v->txtTextView->textCursor().hasSelection());
    v->SetHandScroll(false);
    QCOMPARE(v->cmdMode->text(), QString());
    v->cmdMode->click();
    QVERIFY(v->HandScroll());
    QVERIFY(v->optHand->isChecked());
    QCOMPARE(v->cmdMode->text(), U("テキスト選択モード"));
    v->cmdMode->click();
    QVERIFY(!v->HandScroll());
    QCOMPARE(v->cmdMode->text(), U("猫の手ｽｸﾛｰﾙﾓｰﾄﾞ"));
    v->optHand->click();
    v->close();
    QCOMPARE(ProfileString("Config", "TextViewMode", "", 10, AppState().SettingsPath),
             std::string("-1"));
    ui::frmTextView again(s.main.lstMenu);
    QVERIFY(again.HandScroll());
  }

  // "READ.HTM" goes to the browser of the settings as one argument, after the setting's own.
  void browserHandOff() {
    Desk s("1:B$");
    s.env.Write("1", "a\r\n<HTML>\r\n<b>x</b>\r\n</HTML>\r\n");
    s.compose->Read();
    QVERIFY(s.Viewer()->pnlHTML->isVisible());
    AppSettings().WEBBrowser =
        s.Script("browser.sh", "echo \"$@\" > '" + s.env.Path("args") + "'") + " --new-window";
    s.Viewer()->cmdBrowser->click();
    QTRY_VERIFY(s.env.Exists("args"));
    QTRY_COMPARE(s.env.Read("args"), "--new-window " + s.env.Path("READ.HTM") + "\n");
    QCOMPARE(s.env.Read("READ.HTM"),
             std::string("<HTML>\r\na<BR>\r\n<HTML>\r\n<b>x</b>\r\n</HTML><BR>\r\n</HTML>\r\n"));
    // The preset browser without xdg-utils: the box says what to install, and where to set
    // another browser.
    AppSettings().WEBBrowser = "xdg-open";
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(s.env.Path("nothing-here")));
    s.Viewer()->OpenInBrowser();
    qputenv("PATH", path);
    QCOMPARE(s.LastBox(), ToSjis("指定したＷＥＢブラウザ [ xdg-open ] が起動できません。\r\n"
                                 "[ xdg-open ] が見つかりません。 xdg-utils を入れてください"
                                 "（sudo apt install xdg-utils）。\r\n"
                                 "別のプログラムは 「オプション」メニューの「ＷＥＢブラウザの設定"
                                 "...」 で設定できます。"));
    QCOMPARE(s.env.ui.boxes.back().title, ToSjis("ＷＥＢブラウザの起動"));
  }

  // Double click: an own unsent bulletin is held and re-edited, a sent one is read.
  void doubleClickRule() {
    Desk s("3:B$:ALL:JPN:JA2ABC;1:BF:ALL:JPN:JA1XYZ;2:B$:ALL:JPN:JA1XYZ");
    s.env.Write("2", "To: ALL@JPN\r\nSubject: t2\r\n\r\nold text\r\n");
    s.Select(0);  // 2
    emit s.main.lstMenu->itemDoubleClicked(s.main.lstMenu->item(0));
    QCOMPARE(Table()[EntryLookup(2)].Status, std::string("B$H"));
    QVERIFY(s.main.lstMenu->item(0)->text().startsWith(U("00002 B$H")));
    ui::frmEdit* e = s.compose->Editor();
    QVERIFY(e && e->isVisible());
    QCOMPARE(e->windowTitle(), U("書き込み再編集"));
    QCOMPARE(e->txtEdit->toPlainText(), U("old text\n"));
    QVERIFY(!s.env.ui.composeEnabled);
    s.env.ui.answers = {true};  // give the text up
    e->close();
    QVERIFY(s.env.ui.composeEnabled);
    s.Select(1);  // 1, sent
    emit s.main.lstMenu->itemDoubleClicked(s.main.lstMenu->item(1));
    QVERIFY(s.Viewer()->isVisible());
    QCOMPARE(Table()[EntryLookup(1)].Status, std::string("BF"));
    // Someone else's message is never re-edited (its re-edit would delete it).
    s.Select(2);  // 3, from JA2ABC
    s.main.Action("mnuReWrite")->trigger();
    QCOMPARE(s.LastBox(), ToSjis("再編集できるのは自分のメッセージだけです。"));
    QVERIFY(!s.compose->Editor() || !s.compose->Editor()->isVisible());
  }

  // The follow-up from the viewer: the quote mark dialog's choice, the editor's fields, Send
  // and the new message in the main list; the buttons come back.
  void followUpAndSend() {
    Desk s("1:B$:ALL:JPN:JA2ABC");
    s.env.Write("1", "From: JA2ABC\r\n\r\nquoted\r\n");
    s.env.Write("SIGNATUR.TXT", "73\r\n");
    QString suffixChoice;
    s.compose->chooseQuoteMark = [&suffixChoice](const QuoteChoices& choices) {
      ui::frmReMark dialog(choices);
      suffixChoice = dialog.optReMark[2]->text();
      dialog.optReMark[2]->setChecked(true);
      dialog.cmdOK->click();
      return dialog.result() == QDialog::Accepted;
    };
    s.compose->Read();
    s.Viewer()->mnuReplyBulletin->trigger();
    QCOMPARE(suffixChoice, U("ABC>"));
    ui::frmEdit* e = s.compose->Editor();
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), U("掲示板返信書き込み"));
    QCOMPARE(e->txtEdit->toPlainText(), U("ABC>quoted\n"));
    QCOMPARE(e->txtTitle->text(), U("RE:t1"));
    QVERIFY(e->cboAtbbs->isVisibleTo(e));
    e->txtEdit->moveCursor(QTextCursor::End);
    Commit(e->txtEdit, U("了解です"));
    QVERIFY(e->Store(false));
    QTRY_VERIFY(!s.compose->Editor());
    QCOMPARE(s.main.lstMenu->item(0)->text().left(8), U("00002 B$"));
    const std::string stored = s.env.Read("2");
    QVERIFY2(stored.find(ToSjis("ABC>quoted\r\n了解です\r\n73\r\n")) != std::string::npos,
             ToUtf8(stored).c_str());
    QVERIFY(s.env.ui.composeEnabled);
  }

  // Text typed with the input method is stored in Shift-JIS; a character Shift-JIS cannot
  // hold is refused before anything is stored, naming it.
  void charactersOutsideShiftJisAreRefused() {
    Desk s("1:B$");
    s.compose->NewMail();
    ui::frmEdit* e = s.compose->Editor();
    QVERIFY(!e->cboAtbbs->isVisibleTo(e));
    e->cboToField->setEditText(U("JA2ABC"));
    e->txtTitle->setText(U("test"));
    Commit(e->txtEdit, U("こんにちは 😀"));
    QVERIFY(!e->Store(false));
    QCOMPARE(s.LastBox(), ToSjis("U+1F600 の文字（本文）はシフトJISで保存できません。"
                                 "別の文字に置き換えてください。"));
    QCOMPARE(e->txtEdit->textCursor().selectedText(), U("😀"));
    QCOMPARE(Table()[Table().LastIndex()].Number, std::string("1"));
    QVERIFY(e->isVisible());
    e->txtTitle->setText(U("𠮷野家"));            // a kanji outside JIS X 0208
    e->txtEdit->setPlainText(U("こんにちは〜"));  // the wave dash has its CP932 form
    QVERIFY(!e->Store(false));
    QVERIFY(s.LastBox().find("U+20BB7") == 0);
    QCOMPARE(e->txtTitle->selectedText(), U("𠮷"));
    e->txtTitle->setText(U("test"));
    QVERIFY(e->Store(true));
    QCOMPARE(Table()[Table().LastIndex()].Status, std::string("P H"));
    QVERIFY(s.env.Read("2").find(ToSjis("\r\n\r\nこんにちは～")) != std::string::npos);
  }

  // The outside editor gets the typed text in the work file (named by the opening time) and
  // edits it; Send stores what it wrote.
  void externalEditorRoundTrip() {
    Desk s("1:B$");
    s.compose->NewBulletin();
    ui::frmEdit* e = s.compose->Editor();
    QCOMPARE(e->WorkFile(), s.env.Path("123456.HTM"));  // the clock stands at 12:34:56
    AppSettings().Editor = s.Script("editor.sh", "echo 'from the editor 了解' >> \"$1\"");
    e->cboToField->setEditText(U("ALL"));
    e->cboAtbbs->setEditText(U("JPN"));
    e->txtTitle->setText(U("ext"));
    e->txtEdit->setPlainText(U("typed\n"));
    e->cmdEditor->click();
    QVERIFY(e->txtEdit->toPlainText().isEmpty());
    QTRY_VERIFY(s.env.Read("123456.HTM").find("from the editor") != std::string::npos);
    QVERIFY(e->Store(false));
    QVERIFY(s.env.Read("2").find(ToSjis("\r\n\r\ntyped\r\nfrom the editor 了解\r\n")) !=
            std::string::npos);
    QVERIFY(!s.env.Exists("123456.HTM"));
    // Programs that cannot be started say so; the text waits in the work file.
    s.compose->NewBulletin();
    e = s.compose->Editor();
    AppSettings().Editor = "/no/editor";
    AppSettings().HTMLEditor = "";
    e->txtEdit->setPlainText(U("kept"));
    e->cmdEditor->click();
    QCOMPARE(s.LastBox(),
             ToSjis("指定した外部テキストエディタ [ /no/editor ] が起動できません。\r\n"
                    "[ /no/editor ] が見つかりません。\r\n"
                    "別のプログラムは 「設定」メニューの「環境設定...」、"
                    "「外部ﾌﾟﾛｸﾞﾗﾑ」のページ で設定できます。"));
    QCOMPARE(s.env.ui.boxes.back().title, ToSjis("外部テキストエディタの起動"));
    e->cmdHTMLEdit->click();
    QCOMPARE(s.LastBox(), ToSjis("指定したＨＴＭＬエディタ [  ] が起動できません。\r\n"
                                 "プログラムが設定されていません。\r\n"
                                 "別のプログラムは 「オプション」メニューの「ＨＴＭＬエディタの設定"
                                 "...」 で設定できます。"));
    QCOMPARE(s.env.Read("123456.HTM"), std::string("<HTML>\r\nkept<BR>\r\n</HTML>\r\n"));
    e->close();
  }

  void abortAsksOnlyWithText() {
    Desk s("1:B$", 1);
    s.compose->NewBulletin();
    ui::frmEdit* e = s.compose->Editor();
    QCOMPARE(e->findChild<QAction*>("mnuEditCancel")->text(), U("Abort"));
    QCOMPARE(e->lblToField->text(), U("To"));
    e->txtEdit->setPlainText(U("draft"));
    s.env.ui.answers = {false};
    e->Abort();
    QCOMPARE(s.LastBox(), std::string("Write abort?"));
    QVERIFY(e->isVisible());
    QVERIFY(!s.env.ui.composeEnabled);
    e->New();
    const size_t boxes = s.env.ui.boxes.size();
    e->Abort();
    QCOMPARE(s.env.ui.boxes.size(), boxes);
    QTRY_VERIFY(!s.compose->Editor());
    QVERIFY(s.env.ui.composeEnabled);
    // The close box asks too; Yes gives the text up.
    s.compose->NewMail();
    e = s.compose->Editor();
    e->txtEdit->setPlainText(U("draft"));
    s.env.ui.answers = {true};
    QVERIFY(e->close());
    QCOMPARE(s.LastBox(), std::string("Write abort?"));
    QTRY_VERIFY(!s.compose->Editor());
    // An editor opened from the window menu starts empty under its own caption.
    s.compose->ShowEditor();
    QCOMPARE(s.compose->Editor()->windowTitle(), U("VXQ-NEWS for Windows Text Editor"));
    QVERIFY(s.env.ui.composeEnabled);
  }

  // A reflex Enter on the close question keeps the draft: No is the default button. The key
  // goes to the focus widget of the real question box.
  void closeQuestionEnterKeepsTheDraft() {
    Desk s("1:B$");
    ui::QtUi qt;
    InstallServices(&qt, &s.env.clock, &s.env.pump);
    s.compose->NewBulletin();
    ui::frmEdit* e = s.compose->Editor();
    e->show();
    e->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e));
    e->txtEdit->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "draft");
    QString asked;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !box->isVisible()) return;
      asked = box->findChild<QLabel*>("qt_msgbox_label")->text();
      // Where the keyboard goes once the box is active.
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
      if (QApplication::activeModalWidget() == box) box->close();  // never hang
    });
    watch.start(20);
    QVERIFY(!e->close());
    watch.stop();
    InstallServices(&s.env.ui, &s.env.clock, &s.env.pump);
    QCOMPARE(asked, U("書き込みを中断しますか？"));
    QVERIFY(s.compose->Editor());
    QCOMPARE(e->txtEdit->toPlainText(), U("draft"));
    e->New();
    e->close();
  }

  // The quote mark dialog's Cancel, and Escape, write no reply: no editor, the compose
  // buttons back. OK goes on with the choice.
  void quoteMarkCancel_data() {
    QTest::addColumn<int>("key");  // 0: the Cancel button
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }
  void quoteMarkCancel() {
    QFETCH(int, key);
    Desk s("1:B$:ALL:JPN:JA2ABC");
    s.env.Write("1", "From: JA2ABC\r\n\r\nquoted\r\n");
    s.compose->chooseQuoteMark = [key](const QuoteChoices& choices) {
      ui::frmReMark dialog(choices);
      QTimer::singleShot(0, &dialog, [&dialog, key] {
        if (key == 0)
          dialog.cmdCancel->click();
        else
          QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key(key));
      });
      return dialog.exec() == QDialog::Accepted;
    };
    s.Select(0);
    s.main.cmdFollowup->click();
    QVERIFY(!s.compose->Editor());
    QVERIFY(s.env.ui.composeEnabled);
  }

  // The default face is not installed: viewer and editor show in the Gothic face of the
  // list, where "JA1DEF" and "104" read right; an installed face that was chosen stays.
  void viewerAndEditorFaces() {
    Desk s("1:B$");
    for (const std::string& face : {ToSjis("標準明朝"), std::string("IPAMincho")}) {
      AppSettings().TextViewFontName = face;
      const QString shown = face == "IPAMincho" ? "IPAMincho" : "IPAGothic";
      s.Select(0);
      s.compose->Read();
      QCOMPARE(QFontInfo(s.Viewer()->txtTextView->font()).family(), shown);
      s.compose->NewMail();
      ui::frmEdit* e = s.compose->Editor();
      QCOMPARE(QFontInfo(e->txtEdit->font()).family(), shown);
      e->close();
      QTRY_VERIFY(!s.compose->Editor());
      s.Viewer()->close();
    }
  }

  void editorTextWidthLimit() {
    Desk s("1:B$");
    s.compose->NewBulletin();
    ui::frmEdit* e = s.compose->Editor();
    e->resize(3000, 600);
    QTRY_COMPARE(e->txtEdit->width(), ui::TwipsToPixels(9975, ui::LogicalDpi(e)));
  }

  // The program settings keep the path as typed (paths are case-sensitive here); a cancelled
  // file dialog leaves the box alone; Cancel writes nothing.
  void programSettings() {
    Desk s("1:B$");
    AppSettings().WEBBrowser = "firefox";
    ui::frmProgramSet web(ui::ProgramKind::WebBrowser);
    QCOMPARE(web.objectName(), QStringLiteral("frmWEBBrowserSet"));
    QCOMPARE(web.txtPath->text(), QStringLiteral("firefox"));
    web.chooseFile = [](const QString&) { return std::optional<QString>(); };
    web.txtPath->setText(QStringLiteral("/usr/bin/chromium --incognito"));
    web.Command3->click();
    QCOMPARE(web.txtPath->text(), QStringLiteral("/usr/bin/chromium --incognito"));
    web.Command1->click();
    QCOMPARE(AppSettings().WEBBrowser, std::string("/usr/bin/chromium --incognito"));
    QCOMPARE(ProfileString("Option", "WEBBrowser", "", 100, AppState().SettingsPath),
             std::string("/usr/bin/chromium --incognito"));
    ui::frmProgramSet html(ui::ProgramKind::HtmlEditor);
    html.txtPath->setText(QStringLiteral("bluefish"));
    html.Command2->click();
    QCOMPARE(ProfileString("Option", "HTMLEditor", "(none)", 100, AppState().SettingsPath),
             std::string("(none)"));
  }
};

QTEST_MAIN(ComposeWindowsTest)
#include "compose_windows_test.moc"

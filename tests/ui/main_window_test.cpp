// The main window on a loaded table: the list builder and its filters, the line format, the
// selection rule, the mode-dependent commands, marks, the trash, fonts, monitor and layout.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "autopilot/ui/frm_terminal.h"
#include "config/profile.h"
#include "core/indicators.h"
#include "core/services.h"
#include "core/sjis.h"
#include "link/ui/frm_monitor.h"
#include "store/message_table.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/main/message_list.h"
#include "ui/main_window_support.h"

using namespace vxq;
using namespace vxq::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Numbers(const ui::frmMain& w) {
  QStringList out;
  for (int i = 0; i < w.lstMenu->count(); ++i) out << w.lstMenu->item(i)->text().left(5);
  return out;
}

void Choose(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  QVERIFY2(i >= 0, qPrintable(text));
  box->setCurrentIndex(i);
  emit box->activated(i);
}

std::string Stored(const char* section, const char* key) {
  return ProfileString(section, key, "<none>", 64, AppState().SettingsPath);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row: the table, the patterns typed first, the selector entry chosen, and the lines
  // expected (first numbers, and how many).
  void listBuilder_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("patterns");  // To, @BBS, Call; empty keeps "*"
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<int>("count");
    // The cap: the newest 399 of 500.
    QTest::newRow("399 of 500") << "500x:B$" << QStringList{} << U("全て表示")
                                << QStringList{"00500", "00499"} << 399;
    // An empty @BBS passes whatever the @BBS pattern says.
    QTest::newRow("empty @BBS") << "1:B$:ALL::A;2:B$:ALL:JPN:A;3:B$:ALL:WW:A"
                                << QStringList{"", "JPN", ""} << U("ユーザー指定")
                                << QStringList{"00002", "00001"} << 2;
    // The trash lists only a third character "K", held ones and blanks stay out.
    QTest::newRow("trash") << "1:B$K;2:B$;3:PFK;4:B$H;5:P " << QStringList{} << U("ごみ箱")
                           << QStringList{"00003", "00001"} << 2;
    // Held for sending: held entries sent by the own call only.
    QTest::newRow("held") << "1:B$H:ALL:JPN:JA1XYZ;2:B$H:ALL:JPN:JA1AAA;3:P H:JA1ABC:JPN:JA1XYZ;"
                             "4:B$:ALL:JPN:JA1XYZ"
                          << QStringList{} << U("送信保留") << QStringList{"00003", "00001"} << 2;
    // A call-sign prefix and "*" as To, then the user-defined entry.
    QTest::newRow("user pattern") << "1:B$:JA1ABC;2:B$:JH1ABC;3:P :JA1XYZ;4:B$:ALL"
                                  << QStringList{"ja1*", "", ""} << U("ユーザー指定")
                                  << QStringList{"00003", "00001"} << 2;
    // Mail to me sets the To pattern to the own call; deleted mail stays out.
    QTest::newRow("mail to me") << "1:PF:JA1XYZ;2:B$:ALL;3:PFK:JA1XYZ;4:P :JA1XYZ" << QStringList{}
                                << U("JA1XYZ宛メール") << QStringList{"00004", "00001"} << 2;
    // A list menu label takes its three patterns.
    QTest::newRow("list menu") << "1:B$:DX:WW;2:B$:DX:JPN;3:B$:ALL:WW" << QStringList{}
                               << U("DX情報") << QStringList{"00001"} << 1;
  }
  void listBuilder() {
    QFETCH(QString, table);
    QFETCH(QStringList, patterns);
    QFETCH(QString, selector);
    QFETCH(QStringList, first);
    QFETCH(int, count);
    TestEnv env;
    Station(env);
    env.Write("LISTMENU.TXT", ToSjis("DX情報,DX,WW,*\r\n関東,KANTO,*,*\r\n"));
    LoadTable(Entries(table));
    ui::frmMain w;
    w.Load();
    QComboBox* boxes[] = {w.cboToField, w.cboAtbbs, w.cboCall};
    for (int i = 0; i < patterns.size(); ++i)
      if (!patterns[i].isEmpty()) boxes[i]->setCurrentText(patterns[i]);
    Choose(w.cboList, selector);
    const QStringList got = Numbers(w);
    QCOMPARE(got.size(), count);
    QCOMPARE(got.mid(0, first.size()), first);
    // The first line is current and selected.
    QCOMPARE(w.lstMenu->currentRow(), 0);
    QVERIFY(w.lstMenu->item(0)->isSelected());
  }

  // Enter in a pattern box builds the list with the typed text, which need not be an entry
  // of the box's list. The key goes where the keyboard sends it: to the focus widget.
  void enterInAPatternBox_data() {
    QTest::addColumn<int>("box");  // 0 To, 1 @BBS, 2 Call
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("To prefix") << 0 << "KAN*" << int(Qt::Key_Return)
                               << QStringList{"00003", "00001"};
    QTest::newRow("Call with ?") << 2 << "J?3ABC" << int(Qt::Key_Return)
                                 << QStringList{"00004", "00002"};
    QTest::newRow("lower case") << 0 << "kan*" << int(Qt::Key_Return)
                                << QStringList{"00003", "00001"};
    QTest::newRow("keypad Enter") << 1 << "WW" << int(Qt::Key_Enter)
                                  << QStringList{"00004", "00003"};
  }
  void enterInAPatternBox() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, listed);
    TestEnv env;
    Station(env);
    LoadTable(
        Entries("1:B$:KANTO:JPN:JA1AAA;2:B$:ALL:JPN:JE3ABC;3:B$:KANSAI:WW:JA1AAA;"
                "4:B$:ALL:WW:JR3ABC"));
    ui::frmMain w;
    w.Load();
    w.ListBuild("!K");
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QComboBox* boxes[] = {w.cboToField, w.cboAtbbs, w.cboCall};
    boxes[box]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);  // over "*"
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(boxes[box]->currentText(), typed);
    AppState().TraceOn = true;  // counts the builds
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    AppState().TraceOn = false;
    QCOMPARE(Numbers(w), listed);
    // The selector says the list is the user's own; the box passes no second Enter on, and
    // the keyboard goes on in the list.
    QCOMPARE(w.cboList->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.lstMenu));
    const std::string trace = env.Read("TRACE.TXT");
    int builds = 0;
    for (size_t at = trace.find("ListBuild"); at != std::string::npos;
         at = trace.find("ListBuild", at + 1))
      ++builds;
    QCOMPARE(builds, 1);
  }

  // What the list cannot fit is still in reach: how many more the store holds, the whole
  // title of a line, and the header over its columns when the list scrolls sideways.
  void listShowsWhatItCannotFit() {
    TestEnv env;
    Station(env);
    std::vector<MessageEntry> entries = Entries("500x:B$");
    entries.back().Title = ToSjis("とても長い題名：") + std::string(200, 'x');
    LoadTable(entries);
    ui::frmMain w;
    w.Load();
    w.ListBuild("!K");
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.pnlCount->text(), QString("399 / 500"));
    QCOMPARE(w.lstMenu->item(0)->toolTip(), ui::ToQt(entries.back().Title));
    QScrollBar* sideways = w.lstMenu->horizontalScrollBar();
    QVERIFY(sideways->maximum() > 100);
    sideways->setValue(100);
    QCOMPARE(w.Label3->Offset(), 100);
  }

  void lineFormatAndJapanese() {
    TestEnv env;
    Station(env);
    std::vector<MessageEntry> e = Entries("7:B$:JA1ABCDEF:JA1BBS.TKY:JR3CCC");
    e[0].Size = "123456";
    e[0].Title = ToSjis("関東 〜 移動運用 ①");
    LoadTable(e);
    ui::frmMain w;
    w.Load();
    w.ListBuild("!K");
    const QString line = w.lstMenu->item(0)->text();
    QCOMPARE(line.left(5), QString("00007"));
    QCOMPARE(line.mid(10, 5), QString("23456"));
    // CP932 81 60 is shown as U+FF5E, as Windows shows it.
    QCOMPARE(line, U("00007 B$  23456 JA1ABC@JA1BBS JR3CCC 26/12/20 12:34 関東 ～ 移動運用 ①"));
    QCOMPARE(w.Label3->text(), U("Msg#  Stat Size 宛先  @BBS    送信者 日付     時刻  題名"));
    QCOMPARE(w.lstMenu->HorizontalExtent(), 1024);
  }

  void captions_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");  // mnuFile, mnuReduce, mnuSetUp, mnuSpoolOut,
                                             // Label1, cmdScan, cmdAuto, Label3 start
    QTest::newRow("Japanese") << 0 << QStringList{U("ファイル(&F)"),   U("ごみ箱を空にする"),
                                                  U("設定(&S)"),       U("Spoolの内容を書き出す"),
                                                  U("リスト表示内容"), U("最新リスト"),
                                                  U("ｵｰﾄﾊﾟｲﾛｯﾄ"),      U("Msg#  Stat Size 宛先")};
    QTest::newRow("English") << 1 << QStringList{"File(&F)",        "Empty the Trash",
                                                 "Setup(&S)",       U("Spoolの内容を書き出す"),
                                                 "Content of List", "Search",
                                                 U("ｵｰﾄﾊﾟｲﾛｯﾄ"),    "Msg#  Stat Size To    "};
  }
  void captions() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    TestEnv env;
    Station(env, "AUTO", language);
    LoadTable({});
    ui::frmMain w;
    w.Load();
    w.ListBuild("!K");
    QCOMPARE(w.Menu("mnuFile")->title(), texts[0]);
    QCOMPARE(w.Action("mnuReduce")->text(), texts[1]);
    QCOMPARE(w.Menu("mnuSetUp")->title(), texts[2]);
    QCOMPARE(w.Action("mnuSpoolOut")->text(), texts[3]);
    QCOMPARE(w.Label1->text(), texts[4]);
    QCOMPARE(w.cmdScan->text(), texts[5]);
    QCOMPARE(w.cmdAuto->text(), texts[6]);
    QVERIFY2(w.Label3->text().startsWith(texts[7]), qPrintable(w.Label3->text()));
    // The selector's entries are the same in both languages.
    QCOMPARE(w.cboList->itemText(0), U("ユーザー指定"));
    QCOMPARE(w.cboList->itemText(w.cboList->count() - 1), U("ごみ箱"));
  }

  // Entries whose windows are not in the program yet are disabled and say why; nothing of
  // this window is.
  void pendingEntriesSayWhy() {
    TestEnv env;
    Station(env);
    LoadTable({});
    ui::frmMain w;
    w.Load();
    for (const char* name : {"mnuRead", "mnuBulletin", "mnuHelp"}) {
      QVERIFY2(!w.Action(name)->isEnabled(), name);
      QVERIFY2(w.Action(name)->toolTip() != w.Action(name)->text(), name);
    }
    QVERIFY(!w.cmdRead->isEnabled());
    QVERIFY(!w.cmdRead->toolTip().isEmpty());
    for (const char* name :
         {"mnuKill", "mnuRevival", "mnuReduce", "mnuExit", "mnuFontList", "mnuMonitor", "mnuAbout",
          "mnuAutoPilotConfig", "mnuDownLoad", "mnuDownset", "mnuTimeKill", "mnuUserDir",
          "mnuServerSet", "mnuDJLSet", "mnuSpoolDir", "mnuTerm", "mnuFWDConfig"})
      QVERIFY2(w.Action(name)->isEnabled(), name);
    QVERIFY(w.cmdDelete->isEnabled());
    QVERIFY(w.cmdScan->isEnabled());
    QVERIFY(w.cmdMenuSet->isEnabled());
  }

  void followUpFollowsTheSelection() {
    TestEnv env;
    Station(env);
    LoadTable(Entries("1:B$;2:PF:JA1XYZ;3:B "));
    ui::QtUi qt;
    InstallServices(&qt, nullptr, nullptr);
    ui::frmMain w;
    w.AttachTo(qt);
    w.SetCommand("mnuReplyBulletin", [] {});  // as the editor will
    w.Load();
    w.ListBuild("!K");
    QVERIFY(w.cmdFollowup->isEnabled());  // 3, a bulletin
    w.lstMenu->setCurrentRow(1);          // 2, a personal mail
    QVERIFY(!w.cmdFollowup->isEnabled());
    QVERIFY(!w.Action("mnuReplyBulletin")->isEnabled());
    w.lstMenu->setCurrentRow(2);  // 1, a bulletin again
    QVERIFY(w.cmdFollowup->isEnabled());
    QVERIFY(w.Action("mnuReplyBulletin")->isEnabled());
    // While the editor is open the compose buttons stay off, whatever is selected.
    ToolBarDisable();
    w.lstMenu->setCurrentRow(0);
    QVERIFY(!w.cmdFollowup->isEnabled());
    QVERIFY(w.Action("mnuReplyBulletin")->isEnabled());
  }

  void modeCommands_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<bool>>("enabled");  // cmdFWD mnuComSR cmdAuto mnuAutoPilot
                                               // mnuAutoPilotConfig mnuReWrite mnuServerSet
    QTest::newRow("FWD") << "FWD" << QList<bool>{true, true, false, false, false, true, true};
    QTest::newRow("AUTO") << "AUTO" << QList<bool>{false, false, true, true, true, true, true};
    QTest::newRow("DJLMB") << "DJLMB"
                           << QList<bool>{false, false, false, false, false, false, false};
  }
  void modeCommands() {
    QFETCH(QString, mode);
    QFETCH(QList<bool>, enabled);
    TestEnv env;
    Station(env, mode.toStdString());
    LoadTable({});
    ui::frmMain w;
    // Every command present, so only the mode decides.
    for (const char* name : {"mnuAutoPilotConfig", "mnuReWrite", "mnuServerSet"})
      w.SetCommand(name, [] {});
    w.SetAutoPilotStart([] {});
    w.SetForwardStart([] {});
    w.Load();
    const QList<bool> got{w.cmdFWD->isEnabled(),
                          w.Action("mnuComSR")->isEnabled(),
                          w.cmdAuto->isEnabled(),
                          w.Action("mnuAutoPilot")->isEnabled(),
                          w.Action("mnuAutoPilotConfig")->isEnabled(),
                          w.Action("mnuReWrite")->isEnabled(),
                          w.Action("mnuServerSet")->isEnabled()};
    QCOMPARE(got, enabled);
  }

  // The start command is off for its run and on again after it; the abort button's signal
  // enables it in the middle of the run, and a press then starts nothing inside the run.
  void startCommandAroundTheRun() {
    TestEnv env;
    Station(env, "AUTO");
    LoadTable({});
    ui::frmMain w;
    int runs = 0;
    bool offDuringRun = false;
    w.SetAutoPilotStart([&] {
      ++runs;
      AppState().InComm = true;  // as the engine's starter holds it
      offDuringRun = !w.cmdAuto->isEnabled() && !w.Action("mnuAutoPilot")->isEnabled();
      w.EnableStartCommand();  // the abort button
      QVERIFY(w.cmdAuto->isEnabled());
      w.cmdAuto->click();  // refused: a run is in progress
      AppState().InComm = false;
    });
    w.Load();
    w.cmdAuto->click();
    QCOMPARE(runs, 1);
    QVERIFY(offDuringRun);
    QVERIFY(w.cmdAuto->isEnabled());
    QVERIFY(w.Action("mnuAutoPilot")->isEnabled());
  }

  void deleteReviveAndEmptyTrash() {
    TestEnv env;
    Station(env);
    ui::QtUi qt;
    const std::vector<MessageEntry> entries = Entries("1:B$;2:PF;3:BF;4:B$H");
    WriteStore(env, entries);
    LoadTable(entries);
    ui::frmMain w;
    w.Load();
    w.ListBuild("!K");  // 4 3 2 1
    w.lstMenu->item(1)->setSelected(true);
    w.lstMenu->item(3)->setSelected(true);  // with line 0: 4, 3 and 1
    w.lstMenu->item(0)->setSelected(false);
    w.cmdDelete->click();
    QCOMPARE(Numbers(w), (QStringList{"00004", "00002"}));
    QCOMPARE(Table()[3].Status, std::string("BFK"));
    QCOMPARE(Table()[1].Status, std::string("B$K"));
    QVERIFY(AppState().StoreChanged);

    // Revival in the trash view rewrites the line in place.
    Choose(w.cboList, U("ごみ箱"));
    QCOMPARE(Numbers(w), (QStringList{"00003", "00001"}));
    w.lstMenu->clearSelection();
    w.lstMenu->item(1)->setSelected(true);
    w.Action("mnuRevival")->trigger();
    QCOMPARE(Table()[1].Status, std::string("B$"));
    QCOMPARE(w.lstMenu->item(1)->text().mid(6, 3), QString("B$ "));
    QCOMPARE(w.lstMenu->count(), 2);

    // Emptying the trash asks first, naming how many go; No changes nothing.
    env.ui.answers = {false};
    w.Action("mnuReduce")->trigger();
    QCOMPARE(env.ui.boxes.back().text, ToSjis("ごみ箱の 1 通を完全に削除します。よろしいですか？"));
    QVERIFY(env.Exists("3"));
    QCOMPARE(w.cboList->currentText(), U("ごみ箱"));
    // Yes compacts (message 3 goes), lists the rest, and clears the change; the selector
    // says what the list now shows.
    env.ui.answers = {true};
    w.Action("mnuReduce")->trigger();
    QVERIFY(!env.Exists("3"));
    QVERIFY(env.Exists("1"));
    QVERIFY(env.Read("FILE.IDX").find("3\tTXT") == std::string::npos);
    QCOMPARE(Numbers(w), (QStringList{"00004", "00002", "00001"}));
    QVERIFY(!AppState().StoreChanged);
    QCOMPARE(w.cboList->currentText(), U("全て表示"));
    QCOMPARE(w.pnlCount->text(), QString("3 / 3"));
    // Message 3 has left the table with its file: the trash is empty, and nothing is left
    // to ask about or to revive.
    Choose(w.cboList, U("ごみ箱"));
    QCOMPARE(w.lstMenu->count(), 0);
    QCOMPARE(w.pnlCount->text(), QString("0 / 3"));
    QCOMPARE(EntryLookup(3), -1);
    const size_t boxes = env.ui.boxes.size();
    w.Action("mnuReduce")->trigger();
    QCOMPARE(env.ui.boxes.size(), boxes);
  }

  // The Delete key marks as the button does, and the list stays where the user was: the
  // line below the deleted one takes its place on the screen.
  void deleteKeepsThePlace() {
    TestEnv env;
    Station(env);
    LoadTable(Entries("300x:B$"));
    ui::frmMain w;
    w.Load();
    w.ListBuild("!K");
    w.resize(800, 400);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QScrollBar* bar = w.lstMenu->verticalScrollBar();
    w.lstMenu->setCurrentRow(150);  // message 150
    w.lstMenu->scrollToItem(w.lstMenu->currentItem(), QAbstractItemView::PositionAtCenter);
    const int scroll = bar->value();
    QVERIFY(scroll > 100);
    w.lstMenu->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(Table()[150].Status, std::string("B$K"));
    QCOMPARE(w.lstMenu->count(), 299);
    QCOMPARE(w.lstMenu->currentRow(), 150);
    QCOMPARE(w.lstMenu->currentItem()->text().left(5), QString("00149"));
    QVERIFY(w.lstMenu->currentItem()->isSelected());
    QCOMPARE(w.lstMenu->selectedItems().size(), 1);  // and no other line
    QCOMPARE(bar->value(), scroll);
    QCOMPARE(w.pnlCount->text(), QString("299 / 300"));

    // Messages that a run adds on top push the current line down with the view.
    for (const MessageEntry& e : Entries("301:BF;302:BF")) Table().Append(e);
    w.ListRefresh();
    QTest::qWait(20);
    QCOMPARE(w.lstMenu->currentItem()->text().left(5), QString("00149"));
    QCOMPARE(w.lstMenu->currentRow(), 152);
    QCOMPARE(w.lstMenu->selectedItems().size(), 1);
    QCOMPARE(bar->value(), scroll + 2);

    // Revived in the trash view, the current line goes and the next one takes its place.
    Choose(w.cboList, U("ごみ箱"));
    QCOMPARE(w.pnlCount->text(), QString("1 / 302"));
    w.lstMenu->setCurrentRow(0);
    w.Action("mnuRevival")->trigger();
    QCOMPARE(Table()[150].Status, std::string("B$"));
  }

  void patternListsFromTheHistoryFiles() {
    TestEnv env;
    Station(env);
    env.Write("TOFIELD.DAT", "ALL\r\n\r\nDX\r\n");
    LoadTable({});
    ui::frmMain w;
    w.Load();
    QCOMPARE(w.cboToField->count(), 3);
    QCOMPARE(w.cboToField->itemText(2), QString("DX"));
    QCOMPARE(w.cboToField->currentText(), QString("*"));
    QCOMPARE(w.cboList->currentText(), U("全て表示"));
    // Missing files are made: CALL.DAT with the own call in it.
    QCOMPARE(env.Read("ATBBS.DAT"), std::string());
    QVERIFY(env.Exists("ATBBS.DAT"));
    QCOMPARE(env.Read("CALL.DAT"), std::string("JA1XYZ\r\n"));
    QCOMPARE(w.cboCall->itemText(1), QString("JA1XYZ"));
  }

  void listFont() {
    TestEnv env;
    Station(env);
    LoadTable({});
    // The stored default face is not installed here: the list shows in a Gothic face (call
    // signs: 1, l and I apart), and the dialog opens on that face.
    AppSettings().ListMenuFontName = ToSjis("標準明朝");
    AppSettings().ListMenuFontSize = 11;
    AppSettings().TextViewFontName = ToSjis("標準明朝");
    ui::frmMain w;
    w.Load();
    QCOMPARE(QFontInfo(w.lstMenu->font()).family(), QString("IPAGothic"));
    QFont chosen("IPAGothic", 15);
    bool cancel = true;
    QFont offered;
    w.chooseFont = [&](const QFont& current, const QString&) -> std::optional<QFont> {
      offered = current;
      if (cancel) return std::nullopt;
      return chosen;
    };
    w.Action("mnuFontList")->trigger();
    QCOMPARE(offered.family(), QString("IPAGothic"));
    QCOMPARE(offered.pointSize(), 11);
    QCOMPARE(Stored("Font", "ListMenuFontName"), std::string("<none>"));
    QCOMPARE(AppSettings().ListMenuFontName, ToSjis("標準明朝"));
    // The viewer's text shows in the same Gothic face; a mincho the user chose stays.
    w.Action("mnuFontText")->trigger();
    QCOMPARE(offered.family(), QString("IPAGothic"));
    AppSettings().TextViewFontName = "IPAMincho";
    w.Action("mnuFontText")->trigger();
    QCOMPARE(offered.family(), QString("IPAMincho"));
    AppSettings().TextViewFontName = ToSjis("標準明朝");
    cancel = false;
    w.Action("mnuFontList")->trigger();
    QCOMPARE(Stored("Font", "ListMenuFontName"), std::string("IPAGothic"));
    QCOMPARE(Stored("Font", "ListMenuFontSize"), std::string("15"));
    QCOMPARE(w.lstMenu->font().pointSize(), 15);
    QCOMPARE(w.Label3->font().pointSize(), 15);
    // The viewer's font goes to its own keys.
    w.Action("mnuFontText")->trigger();
    QCOMPARE(Stored("Font", "TextViewFontName"), std::string("IPAGothic"));
  }

  void monitorSwitch() {
    TestEnv env;
    Station(env);
    LoadTable({});
    ui::frmMain w;
    w.Load();
    QAction* m = w.Action("mnuMonitor");
    QVERIFY(!m->isChecked());
    m->trigger();
    QVERIFY(m->isChecked());
    QVERIFY(w.Monitor()->isVisible());
    QCOMPARE(Stored("Config", "Monitor"), std::string("ON"));
    m->trigger();
    QVERIFY(!w.Monitor()->isVisible());
    QCOMPARE(Stored("Config", "Monitor"), std::string("OFF"));
    // Closing the monitor itself unticks the entry.
    m->trigger();
    w.Monitor()->close();
    QVERIFY(!m->isChecked());
  }

  void layoutAndWindowState() {
    TestEnv env;
    Station(env);
    LoadTable(Entries("30x:B$"));
    ui::frmMain w;
    w.Load();
    w.ListBuild("!K");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(700, 400);
    QTest::qWait(10);
    const int strips = w.picToolBox->height() + w.picSelect2->height() + w.picListMenu->height();
    QCOMPARE(w.Label3->y(), w.picToolBox->y() + strips);
    QCOMPARE(w.Label3->width(), w.centralWidget()->width());
    QCOMPARE(w.lstMenu->y(), w.Label3->y() + w.Label3->height());
    QCOMPARE(w.lstMenu->y() + w.lstMenu->height(), w.picStatBar->y());
    QCOMPARE(w.lstMenu->width(), w.centralWidget()->width());

    w.OpenTerminal();
    QVERIFY(w.Terminal());
    w.setWindowState(Qt::WindowMinimized);
    QCOMPARE(AppState().MainWindowState, 1);
    QVERIFY(w.Monitor()->windowState() & Qt::WindowMinimized);
    QVERIFY(w.Terminal()->windowState() & Qt::WindowMinimized);
    QVERIFY(!w.Monitor()->isVisible());  // a closed companion stays closed
    w.setWindowState(Qt::WindowMaximized);
    QCOMPARE(AppState().MainWindowState, 1);  // maximised leaves it
    w.setWindowState(Qt::WindowNoState);
    QCOMPARE(AppState().MainWindowState, 0);
    QVERIFY(!(w.Monitor()->windowState() & Qt::WindowMinimized));
    QVERIFY(!(w.Terminal()->windowState() & Qt::WindowMinimized));
  }

  // The clock shows again just after the minute turns, not up to a minute later.
  void clockTurnsWithTheMinute() {
    TestEnv env;
    Station(env);
    ui::frmMain w;
    w.ShowClock();
    QVERIFY(w.tmrClock->isActive());
    const qint64 due = QDateTime::currentMSecsSinceEpoch() + w.tmrClock->remainingTime();
    QVERIFY2(due % 60000 < 1000, qPrintable(QString::number(due % 60000)));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

// The desktop program's start and end: the settings file chosen by the command line, the
// windows and texts of the start, the questions of the end and what it writes, and the
// operation panel's abort in the middle of an AutoPilot run against the scripted peer.
#include "ui/main/program.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <filesystem>

#include "config/profile.h"
#include "config/startup.h"
#include "core/clock.h"
#include "core/monitor.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/ui/frm_timer.h"
#include "link/line.h"
#include "link/ui/frm_panel.h"
#include "store/store_hooks.h"
#include "store/store_lock.h"
#include "support/held_store.h"
#include "support/vxq_run.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/main/message_list.h"
#include "ui/main_window_support.h"

using namespace vxq;
using namespace vxq::test;

namespace {

// A settings file for a station whose store is the test folder.
std::string Ini(const TestEnv& env, const std::string& call, const std::string& extra = "") {
  return "[Config]\r\nMyCall=" + call + "\r\nMsgDir=" + env.Dir() + "\r\nUserDir=" + env.Dir() +
         "\r\nMode=AUTO\r\nMonitor=OFF\r\n" + extra;
}

std::string Key(const std::string& path, const char* section, const char* key) {
  return ProfileString(section, key, "<none>", 64, path);
}

int Questions(const FakeUi& ui) {
  int n = 0;
  for (const ShownBox& b : ui.boxes) n += b.question;
  return n;
}

// A started program on a store of four messages.
struct Started {
  TestEnv env;
  ui::QtUi qt;
  std::unique_ptr<ui::Program> program;
  explicit Started(const std::vector<std::string>& commandLine = {}) {
    InstallStoreHooks();
    env.Write("VXQNEWS.INI", Ini(env, "JA1XYZ"));
    WriteStore(env, Entries("1:B$;2:PF:JA1XYZ;3:BF;4:B "));
    program = std::make_unique<ui::Program>(qt);
    QVERIFY(program->Start(commandLine, env.Dir(), 1));
  }
  ui::frmMain& W() { return *program->Main(); }
};

}  // namespace

class ProgramTest : public QObject {
  Q_OBJECT
 private slots:
  void startWithEmptyCommandLine() {
    Started s;
    TestEnv& env = s.env;
    QCOMPARE(AppState().SettingsPath, env.Dir() + "/VXQNEWS.INI");
    QVERIFY(AppState().IndexLoaded);
    QVERIFY(s.W().isVisible());
    QVERIFY(s.program->Panel()->isVisible());
    QCOMPARE(s.W().windowTitle(), QString::fromUtf8("VXQ-NEWS for Windows [ JA1XYZ ］"));
    QCOMPARE(s.W().lstMenu->count(), 4);
    QCOMPARE(env.ui.panels[Panel::StatusBar1], ToSjis("非通信中"));
    QCOMPARE(s.W().pnl3DTime->text(), QString("26/12/20 12:34"));
    QVERIFY(s.program->Timers()->tmrScadule->isActive());
    QCOMPARE(s.program->Timers()->tmrScadule->interval(), 60000);
    QVERIFY(!AppState().InComm);
    // The clock follows the scheduler's minute.
    env.clock.Advance(Millis(61000));
    emit s.program->Timers()->minuteTick();
    QCOMPARE(s.W().pnl3DTime->text(), QString("26/12/20 12:35"));
  }

  // At start the keyboard is the list's: the arrow keys move in it and Enter reads.
  void listHasTheFocusAtStart() {
    Started s;
    s.W().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.W()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.W().lstMenu));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(s.W().lstMenu->currentItem()->text().left(5), QString("00003"));
    QVERIFY(s.W().lstMenu->currentItem()->isSelected());
  }

  void scheduledStartOnTheTimersMinute() {
    Started s;
    AppSettings().TimerEnable = "ON";
    AppSettings().TimerMode = 1;
    AppSettings().IntervalMinutes = 1;
    emit s.program->Timers()->minuteTick();
    // The AutoPilot start's own check speaks: no connect script in the test folder.
    QCOMPARE(s.env.ui.boxes.size(), size_t(1));
    QCOMPARE(s.env.ui.boxes[0].text,
             ToSjis("ＲＢＢＳへのコネクト方法が指定されていません。通信設定で指定してください。"));
    QVERIFY(!AppState().InComm);
    QVERIFY(s.W().cmdAuto->isEnabled());
  }

  // Qt's own standard buttons speak the interface's language, and only while the program
  // runs.
  void qtTextsInTheInterfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("Japanese") << 0 << QString::fromUtf8("キャンセル");
    QTest::newRow("English") << 1 << QString("Cancel");
  }
  void qtTextsInTheInterfaceLanguage() {
    QFETCH(int, language);
    QFETCH(QString, cancel);
    auto cancelText = [] {
      QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
      return buttons.button(QDialogButtonBox::Cancel)->text().remove('&');
    };
    {
      TestEnv env;
      InstallStoreHooks();
      env.Write("VXQNEWS.INI", Ini(env, "JA1XYZ", "Language=" + std::to_string(language) + "\r\n"));
      ui::QtUi qt;
      ui::Program p(qt);
      QVERIFY(p.Start({}, env.Dir(), 1));
      QCOMPARE(cancelText(), cancel);
      p.Main()->close();
    }
    QCOMPARE(cancelText(), QString("Cancel"));
  }

  void startWithASettingsPath() {
    TestEnv env;
    InstallStoreHooks();
    std::filesystem::create_directory(env.Path("other"));
    const std::string other = env.Path("other/station two.ini");
    env.Write("other/station two.ini", Ini(env, "JA2QQQ"));
    ui::QtUi qt;
    ui::Program p(qt);
    // A path with a blank comes as two words; the whole command line is the path.
    QVERIFY(p.Start({env.Path("other/station"), "two.ini"}, env.Dir(), 1));
    QCOMPARE(AppState().SettingsPath, other);
    QCOMPARE(p.Main()->windowTitle(), QString::fromUtf8("VXQ-NEWS for Windows [ JA2QQQ ］"));
    p.Main()->close();
    QVERIFY(Key(other, "Window", "Main_Width") != "<none>");
    QCOMPARE(Key(other, "Window", "WindowState"), std::string("0"));
    QVERIFY(!env.Exists("VXQNEWS.INI"));
  }

  // The setup dialog from the menu: a mode chosen there switches the start buttons at once.
  void setupDialogSwitchesTheMode() {
    Started s;
    auto choose = [&](int mode) {
      QTimer::singleShot(0, [mode] {
        QWidget* setup = QApplication::activeModalWidget();
        QVERIFY(setup && setup->objectName() == "frmSetup");
        setup->findChild<QRadioButton*>(QString("optMode%1").arg(mode))->click();
        QTest::mouseClick(setup->findChild<QPushButton*>("cmdOK2"), Qt::LeftButton);
      });
      s.W().Action("mnuConfig")->trigger();
    };
    QVERIFY(s.W().cmdAuto->isEnabled());
    choose(0);  // FWD
    QVERIFY(s.W().cmdFWD->isEnabled());
    QVERIFY(!s.W().cmdAuto->isEnabled());
    QVERIFY(!s.W().Action("mnuAutoPilotConfig")->isEnabled());
    choose(1);  // AUTO
    QVERIFY(!s.W().cmdFWD->isEnabled());
    QVERIFY(s.W().cmdAuto->isEnabled());
    QVERIFY(s.W().Action("mnuAutoPilotConfig")->isEnabled());
    QCOMPARE(Key(s.env.SettingsPath(), "Config", "Mode"), std::string("AUTO"));
    // Each OK ends with the notice of what waits for the next start.
    QCOMPARE(s.env.ui.boxes.size(), size_t(2));
    // English, chosen on the first page, takes effect at once in the main window's menus.
    QTimer::singleShot(0, [] {
      QWidget* setup = QApplication::activeModalWidget();
      QVERIFY(setup && setup->objectName() == "frmSetup");
      QTest::mouseClick(setup->findChild<QRadioButton*>("optLanguage1"), Qt::LeftButton);
      QTest::mouseClick(setup->findChild<QPushButton*>("cmdOK0"), Qt::LeftButton);
    });
    s.W().Action("mnuConfig")->trigger();
    QCOMPARE(s.W().Menu("mnuFile")->title(), QString("File(&F)"));
    QCOMPARE(s.W().Action("mnuReduce")->text(), QString("Empty the Trash"));
    QCOMPARE(s.W().cmdScan->text(), QString("Search"));
    QCOMPARE(Key(s.env.SettingsPath(), "Config", "Language"), std::string("1"));
    AppState().LanguageEnglish = 0;
  }

  // No settings file: the greeting, the setup dialog, and the end whichever way it is left.
  void firstStart_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("english");  // English chosen in the dialog
    QTest::addColumn<QString>("last");  // the last message
    QTest::newRow("OK") << true << false
                        << QString::fromUtf8("ＶＸＱ－ＮＥＷＳを再起動して下さい。");
    QTest::newRow("Cancel") << false << false
                            << QString::fromUtf8("初期設定はキャンセルされました。");
    // The language choice puts the dialog in English at once, and OK keeps it.
    QTest::newRow("English, OK") << true << true << QString("Start VXQ-NEWS again.");
  }
  void firstStart() {
    QFETCH(bool, ok);
    QFETCH(bool, english);
    QFETCH(QString, last);
    QString titleAfterChoice;
    TestEnv env;
    ui::QtUi qt;
    ui::Program p(qt);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!setup || setup->objectName() != "frmSetup") return setup ? setup->reject() : void();
      shown = true;
      QTest::keyClicks(setup->findChild<QLineEdit*>("txtMyCall"), "ja1abc");
      if (english) {
        QTest::mouseClick(setup->findChild<QRadioButton*>("optLanguage1"), Qt::LeftButton);
        titleAfterChoice = setup->windowTitle();
      }
      QTest::mouseClick(setup->findChild<QPushButton*>(ok ? "cmdOK0" : "cmdCancel0"),
                        Qt::LeftButton);
    });
    QVERIFY(!p.Start({}, env.Dir(), 1));
    QVERIFY(shown);
    QVERIFY(!p.Main());
    QCOMPARE(env.ui.boxes.size(), size_t(2));
    QVERIFY(env.ui.boxes[0].text.starts_with(
        ToSjis("ＶＸＱ－ＮＥＷＳをご利用いただきありがとうございます。")));
    QCOMPARE(ui::ToQt(env.ui.boxes[1].text), last);
    QVERIFY(!AppState().FirstStart);
    if (english) QCOMPARE(titleAfterChoice, QString("VXQ-NEWS Setup"));
    if (ok) {
      QCOMPARE(Key(env.SettingsPath(), "Config", "Language"), std::string(english ? "1" : "0"));
      QCOMPARE(Key(env.SettingsPath(), "Config", "MyCall"), std::string("JA1ABC"));
      QCOMPARE(Key(env.SettingsPath(), "Config", "Mode"), std::string("FWD"));
    } else {
      QVERIFY(!env.Exists("VXQNEWS.INI"));
    }
  }

  // A sentence that fits the screen stays on one line in a message box: Qt's own width
  // would put the last two characters of this one on a line of their own.
  void boxKeepsASentenceWhole() {
    QMessageBox box(QMessageBox::Information, "VXQ-NEWS",
                    QString::fromUtf8("ＲＢＢＳへのコネクト方法が指定されていません。"
                                      "通信設定で指定してください。"),
                    QMessageBox::Ok);
    ui::KeepLinesWhole(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label);
    QCOMPARE(label->height() < 2 * label->fontMetrics().lineSpacing(), true);
  }

  // The desktop program and vxq on one program directory: the first writer keeps the store
  // for its whole run and the other is refused, naming it.
  void oneWriterWithVxq() {
    const std::string self = "vxqnews (pid " + std::to_string(::getpid()) + ")";
    {
      Started s;
      s.env.Write("body.txt", "text\r\n");
      const VxqRun run = Vxq(s.env, "post --mail --to JA2ABC --title t --no-signature body.txt");
      QCOMPARE(run.status, kStoreBusyStatus);
      QVERIFY2(run.out.find(self + " が使用中です") != std::string::npos, run.out.c_str());
      QCOMPARE(Vxq(s.env, "list").status, 0);
    }
    TestEnv env;
    env.Write("VXQNEWS.INI", Ini(env, "JA1XYZ"));
    HeldStore held(env, "FILE.LCK");
    ui::QtUi qt;
    ui::Program p(qt);
    QVERIFY(!p.Start({}, env.Dir(), 1));
    QCOMPARE(p.ExitStatus(), kStoreBusyStatus);
    QCOMPARE(env.ui.boxes.size(), size_t(1));
    QVERIFY(env.ui.boxes[0].text.find(ToSjis("vxq (pid ") + std::to_string(held.Pid())) !=
            std::string::npos);
    QVERIFY(!p.Main());
    QCOMPARE(held.Release(), std::optional<int>(0));
  }

  void logSizeAtTheEnd_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("questions");
    QTest::newRow("exactly the limit") << 1000000 << 0;
    QTest::newRow("one byte more") << 1000001 << 1;
  }
  void logSizeAtTheEnd() {
    QFETCH(int, size);
    QFETCH(int, questions);
    Started s;
    s.env.Write("LOG.TXT", std::string(static_cast<size_t>(size), 'x'));
    s.env.ui.answers = {true};
    s.W().Action("mnuExit")->trigger();
    QCOMPARE(Questions(s.env.ui), questions);
    if (questions)
      QCOMPARE(s.env.ui.boxes[0].text, ToSjis("ログ情報が大きくなりすぎました。削除しますか？"));
    QCOMPARE(s.env.Exists("LOG.TXT"), questions == 0);
  }

  // Only reading: no question, the index is not rewritten, the geometry is kept.
  void endAfterReadingOnly() {
    Started s;
    const std::string index = s.env.Read("FILE.IDX");
    s.W().lstMenu->setCurrentRow(2);
    s.W().close();
    QCOMPARE(Questions(s.env.ui), 0);
    QCOMPARE(s.env.Read("FILE.IDX"), index);
    QVERIFY(!s.env.Exists("FILE.BAK"));
    QVERIFY(Key(AppState().SettingsPath, "Window", "Main_left") != "<none>");
  }

  void endAfterEmptyingTheTrash() {
    Started s;
    s.W().cmdDelete->click();  // message 4
    s.env.ui.answers = {true};
    s.W().Action("mnuReduce")->trigger();
    s.W().close();
    QCOMPARE(Questions(s.env.ui), 1);  // the trash's own; the end has nothing left to ask
    QVERIFY(!s.env.Exists("4"));
  }

  void endAfterDeleting_data() {
    QTest::addColumn<bool>("rebuild");
    QTest::newRow("rebuild") << true;
    QTest::newRow("no rebuild") << false;
  }
  void endAfterDeleting() {
    QFETCH(bool, rebuild);
    Started s;
    s.W().cmdDelete->click();  // message 4
    s.env.ui.answers = {rebuild};
    s.W().close();
    QCOMPARE(Questions(s.env.ui), 1);
    QVERIFY(s.env.ui.boxes[0].text.starts_with(ToSjis("データベースの更新を行いますか？")));
    QCOMPARE(s.env.ui.boxes[0].title, std::string(kAppTitle));
    // Compacted either way.
    QVERIFY(s.env.Read("FILE.IDX").find("4\tTXT") == std::string::npos);
    QVERIFY(!s.env.Exists("4"));
    QCOMPARE(s.env.ui.notices.size(), size_t(rebuild ? 1 : 0));
    if (rebuild) QCOMPARE(s.env.ui.notices[0], ToSjis("データベース更新中"));
  }

  // Minimised at the end: the stored geometry stays, the state is written as 1.
  void endMinimised() {
    Started s;
    const std::string ini = AppState().SettingsPath;
    WritePrivateProfileString("Window", "Main_left", "777", ini);
    s.W().setWindowState(Qt::WindowMinimized);
    s.W().close();
    QCOMPARE(Key(ini, "Window", "Main_left"), std::string("777"));
    QCOMPARE(Key(ini, "Window", "WindowState"), std::string("1"));
  }

  // A first start (no place stored) shows about 25 list lines, as far as the screen allows;
  // the sizing counts the bars and the lines as the window lays them out.
  void firstStartSizeForTheList() {
    Started s;
    ui::frmMain& w = s.W();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(ui::Program::kFramedAfterMs + 100);
    auto rows = [&w] { return w.lstMenu->viewport()->height() / w.lstMenu->sizeHintForRow(0); };
    // 25 lines where the screen has room for them and the panel beside or below; on a small
    // screen the main window makes room for the panel below it.
    const QRect area = w.screen()->availableGeometry();
    const QRect panel = s.program->Panel()->frameGeometry();
    QVERIFY2(area.contains(panel) && !panel.intersects(w.frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(panel.x())
                            .arg(panel.y())
                            .arg(panel.width())
                            .arg(panel.height())));
    QVERIFY2(rows() == 25 || panel.top() > w.frameGeometry().bottom(),
             qPrintable(QString::number(rows())));
    w.SizeForListLines(10);
    QTest::qWait(20);
    QCOMPARE(rows(), 10);
  }

  // A closed panel can be brought back from the Window menu, and a run that starts brings
  // it back by itself: a run is never without its abort button.
  void panelComesBack() {
    Started s;
    ui::frmPanel* panel = s.program->Panel();
    QVERIFY(panel->isVisible());
    panel->close();
    QVERIFY(!panel->isVisible());
    s.W().Action("mnuPanelOn")->trigger();
    QVERIFY(panel->isVisible());
    panel->close();
    s.qt.SetStopEnabled(true);  // as a run's indicators come on
    QVERIFY(panel->isVisible());
    QVERIFY(panel->cmdComStop->isEnabled());
    s.qt.SetStopEnabled(false);
  }

  // After a run the list shows what the run did without a rebuild by hand, where the user
  // was, and the status bar says it; a run that fails says why in the panel and status bar.
  void runResultInTheListAndStatusBar_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("uploads one") << false;
    QTest::newRow("line lost") << true;
  }
  void runResultInTheListAndStatusBar() {
    QFETCH(bool, fails);
    TestEnv env;
    InstallStoreHooks();
    env.Write("CONNECT.VXQ", "S\r\nJA1XYZ\r\n");
    std::vector<MessageEntry> entries = Entries("1:B$:ALL:JPN:JA1XYZ;2:PF;3:BF;4:BF");
    entries[0].Bid = "1_JA1XYZ";
    WriteStore(env, entries);
    std::string peer = "any\nany\nany\nexpect JA1XYZ\nsend [FBB-7.0.11-AB1FHMRX$]\n";
    if (fails)
      peer += "drop\n";
    else
      peer +=
          "send (1) JA1BBS BBS>\nexpect SB ALL @ JPN $1_JA1XYZ\nsend Enter the title\n"
          "expect t1\nsend Enter the text\nexpect msg 1\nexpect /EX\nsend (1) JA1BBS BBS>\n"
          "expect L 1-21\nsend (1) JA1BBS BBS>\nexpect B\ndrop\n";
    env.Write("bbs.peer", peer);
    test::PeerProgram peerProgram = test::StartPeer(env, "--limit 30", "bbs.peer");
    QVERIFY(!peerProgram.device.empty());
    env.Write("VXQNEWS.INI",
              Ini(env, "JA1XYZ",
                  "Device=" + peerProgram.device +
                      "\r\nLink=RS232C\r\nRcvTimeOut=1\r\n"
                      "[AutoPilot]\r\nToFieldColum=19\r\nAtbbsColum=26\r\nCallColum=33\r\n"
                      "TitleColum=50\r\nListCommand=1\r\n"));
    ui::QtUi qt;
    ui::QtPump pump;
    SystemClock clock;
    InstallServices(&qt, &clock, &pump);
    ui::Program p(qt);
    QVERIFY(p.Start({}, env.Dir(), 1));
    ui::frmMain& w = *p.Main();
    w.lstMenu->setCurrentRow(3);  // message 1, the one that goes out
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();  // never hang
    });
    watch.start(20);
    w.cmdAuto->click();
    watch.stop();
    peerProgram.Finish();
    InstallServices(&env.ui, &env.clock, &env.pump);
    QCOMPARE(w.lstMenu->currentRow(), 3);
    QVERIFY(w.lstMenu->currentItem()->isSelected());
    const QString status = w.lstMenu->currentItem()->text().mid(6, 3);
    const QString bar = w.pnl3DStatBar1->text();
    if (!fails) {
      QCOMPARE(status, QString("BF "));
      QCOMPARE(bar, QString::fromUtf8("非通信中  0 通受信, 1 通送信"));
    } else {
      QCOMPARE(status, QString("B$ "));
      QVERIFY2(bar.startsWith(QString::fromUtf8("通信失敗")), qPrintable(bar));
      QCOMPARE(qt.PanelText(Panel::Info), bar);
    }
  }

  // An AutoPilot run waits in the list receipt; the panel's abort ends it at once: the
  // break is logged, the rest of the list is kept for the next run, the indicators go off
  // and the start command is back.
  void abortInTheMiddleOfAWait() {
    TestEnv env;
    env.Write("CONNECT.VXQ", "S\r\nJA1XYZ\r\n");
    env.Write("bbs.peer",
              "any\nany\nany\nexpect JA1XYZ\nsend [FBB-7.0.11-AB1FHMRX$]\n"
              "send (1) JA1BBS BBS>\nany\n"
              "send 12     B      512 ALL    @JPN    JA1AAA 261220 Weekly net\n"
              "delay 20000\n");
    FILE* peer = ::popen(
        ("'" VXQ_PEER_PATH "' --limit 30 '" + env.Path("bbs.peer") + "' 2>/dev/null").c_str(), "r");
    QVERIFY(peer);
    char device[256] = {};
    QVERIFY(std::fgets(device, sizeof device, peer));
    std::string dev(device);
    dev.pop_back();
    env.Write("VXQNEWS.INI",
              Ini(env, "JA1XYZ",
                  "Device=" + dev +
                      "\r\nLink=RS232C\r\n[AutoPilot]\r\nToFieldColum=19\r\nAtbbsColum=26\r\n"
                      "CallColum=33\r\nTitleColum=50\r\n"));
    // The real windows, clock and event loop: the button is pressed while the run waits.
    ui::QtUi qt;
    ui::QtPump pump;
    SystemClock clock;
    InstallServices(&qt, &clock, &pump);
    ui::Program p(qt);
    QVERIFY(p.Start({}, env.Dir(), 1));
    QPushButton* stop = p.Panel()->cmdComStop;
    QTimer watch;
    bool pressed = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();  // never hang
      if (!pressed && qt.PanelText(Panel::Info).contains(QString::fromUtf8("リスト受信中")) &&
          stop->isEnabled()) {
        pressed = true;
        stop->click();
      }
    });
    watch.start(20);
    QElapsedTimer took;
    took.start();
    p.Main()->cmdAuto->click();
    watch.stop();
    ::pclose(peer);
    QVERIFY(pressed);
    QVERIFY2(took.elapsed() < 10000, "the run ended with the abort, not its time-out");
    QVERIFY(env.Read("LOG.TXT").find(ToSjis("AutoPilot>リスト受信待機中に回線断")) !=
            std::string::npos);
    QCOMPARE(env.Read("LISTNEXT.TXT").substr(0, 2), std::string("1,"));
    QVERIFY(!stop->isEnabled());
    // The panel says the run did not end normally, and why: it was stopped by hand.
    QVERIFY2(qt.PanelText(Panel::Info).startsWith(QString::fromUtf8("通信失敗: 通信中断")),
             qPrintable(qt.PanelText(Panel::Info)));
    QVERIFY(p.Main()->cmdAuto->isEnabled());
    QVERIFY(!AppState().InComm);
    QVERIFY(!AppState().ComOpen);
    InstallServices(&env.ui, &env.clock, &env.pump);
  }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"

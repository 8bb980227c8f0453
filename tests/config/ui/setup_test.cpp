/*
 * Drives the setup dialog through its widgets and compares the outcome with the settings file, the
 * running settings and the message boxes the fake user interface collected. Building the dialog
 * fills its widgets from the global settings, so each test creates its TestEnv and sets those
 * values before it creates the frmSetup. OK writes the widgets' contents to the file and brings
 * the running settings up to date, except for the message directory; Cancel does neither.
 */
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "config/profile.h"
#include "config/settings.h"
#include "config/ui/dir_list.h"
#include "config/ui/frm_setup.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/test_env.h"

using vxq::ui::frmSetup;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::string Key(const char* key) {
  return vxq::ProfileString("Config", key, "<none>", 200, vxq::AppState().SettingsPath);
}

// The objectName of the checked button among `buttons`, "" for none.
template <size_t N>
QString Checked(QRadioButton* const (&buttons)[N]) {
  // N is deduced from the array, so one template serves button groups of different sizes. The
  // first checked button wins.
  for (QRadioButton* b : buttons)
    if (b->isChecked()) return b->objectName();
  return "";
}

// The Config keys of the settings file in the order they stand there.
QStringList KeyOrder(const std::string& ini) {
  // Section headings hold no '=' and drop out. Order and repeats are kept, so a key written twice
  // or in another place makes the comparison fail.
  QStringList keys;
  for (const QString& line : QString::fromStdString(ini).split("\r\n"))
    if (line.contains('=')) keys << line.section('=', 0, 0);
  return keys;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data runs before its
// partner and supplies the rows that QFETCH reads.
class SetupTest : public QObject {
  Q_OBJECT
 private slots:
  void captions_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    // Title, the five tabs, the five frames, call sign, link options, mode options 0 and 3,
    // editor button, Cancel.
    QTest::newRow("Japanese") << 0
                              << QStringList{U("VXQ-NEWS環境設定"),
                                             U("個人情報"),
                                             U("通信"),
                                             U("動作ﾓｰﾄﾞ"),
                                             U("ﾃﾞｨﾚｸﾄﾘ"),
                                             U("外部ﾌﾟﾛｸﾞﾗﾑ"),
                                             U("個人情報"),
                                             U("通信設定"),
                                             U("動作モード"),
                                             U("メッセージ格納ディレクトリ"),
                                             U("外部プログラム設定"),
                                             U("コールサイン"),
                                             U("直結"),
                                             U("ＦＷＤ転送"),
                                             U("ＡＴＥＲＭ互換"),
                                             U("参照"),
                                             U("ｷｬﾝｾﾙ")};
    // One caption is the same in both languages: mode option 3 keeps its full-width text.
    QTest::newRow("English")
        << 1
        << QStringList{"VXQ-NEWS Setup", "Personal",          "Communication",     "Mode",
                       "Directory",      "Ext Program",       "Personal",          "Communication",
                       "Mode",           "Message Directory", "External Program",  "Callsign",
                       "Serial Link",    "Forward Protocol",  U("ＡＴＥＲＭ互換"), "Reference",
                       "Cancel"};
  }
  void captions() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    vxq::test::TestEnv env;
    // Must come before the dialog is built, since the captions are compared with no refresh in
    // between.
    vxq::AppState().LanguageEnglish = language;
    frmSetup d;
    QStringList shown{d.windowTitle()};
    for (int p = 0; p < 5; ++p) shown << d.tabSetup->tabText(p);
    for (int p = 0; p < 5; ++p) shown << d.fraPage[p]->title();
    shown << d.lblMyCall->text() << d.optLink[1]->text() << d.optMode[0]->text()
          << d.optMode[3]->text() << d.cmdEditor->text() << d.cmdCancel[2]->text();
    QCOMPARE(shown, captions);
    QCOMPARE(d.cboBaud->count(), 6);
    QCOMPARE(d.cboBaud->itemText(0), QString("38400"));
    // The 25 items fit one zero zone, twelve western and twelve eastern ones: item 12 is the last
    // western zone and item 13 the first eastern one.
    QCOMPARE(d.cboTimeZone->count(), 25);
    QCOMPARE(d.cboTimeZone->itemText(12), QString("-1200"));
    QCOMPARE(d.cboTimeZone->itemText(13), QString("+0100"));
    // The list starts at 1, so the item at index 29 reads 30.
    QCOMPARE(d.cboRcvTimeOut->itemText(29), QString("30"));
  }

  // What each stored value selects when the dialog opens.
  void filling_data() {
    QTest::addColumn<QString>("timeZone");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rcvTimeOut");
    QTest::addColumn<QStringList>("shown");  // zone, speed, port, mode, receive time-out
    // Ports count from 1 and buttons from 0: port 3 checks optPort2.
    QTest::newRow("zero zone, COM3")
        << "+0000"
        << "9600" << 3 << "AUTO" << 3 << QStringList{"+0000", "9600", "optPort2", "optMode1", "3"};
    // 57600 is shown as 9600, unlike the 1200 of a later row, which stays as stored.
    QTest::newRow("west, unknown speed")
        << "-0500"
        << "57600" << 1 << "FWD" << 30
        << QStringList{"-0500", "9600", "optPort0", "optMode0", "30"};
    QTest::newRow("far east, DJL") << "+1200"
                                   << "38400" << 4 << "DJLMB" << 1
                                   << QStringList{"+1200", "38400", "optPort3", "optMode2", "1"};
    // The hours decide; values the lists lack stay as stored; no port, no mode.
    QTest::newRow("half hour, odd values")
        << "+0930"
        << "1200" << 0 << "XYZ" << 45 << QStringList{"+0900", "1200", "", "", "45"};
    QTest::newRow("beyond twelve hours")
        << "+1300"
        << "2400" << 2 << "ATERM" << 2 << QStringList{"+1300", "2400", "optPort1", "optMode3", "2"};
  }
  void filling() {
    QFETCH(QString, timeZone);
    QFETCH(QString, baud);
    QFETCH(int, port);
    QFETCH(QString, mode);
    QFETCH(int, rcvTimeOut);
    QFETCH(QStringList, shown);
    vxq::test::TestEnv env;
    // A reference to the global settings, so these assignments are what the dialog reads when it
    // is built below.
    vxq::Settings& s = vxq::AppSettings();
    s.TimeZone = timeZone.toStdString();
    s.Baud = baud.toStdString();
    s.Port = port;
    s.Mode = mode.toStdString();
    s.RcvTimeOut = rcvTimeOut;
    s.Link = "TNC";
    s.XFlow = 2;
    s.SendDelay = 1000;
    frmSetup d;
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{d.cboTimeZone->currentText(), d.cboBaud->currentText(),
                          Checked(d.optPort), Checked(d.optMode), d.cboRcvTimeOut->currentText()}),
             shown);
    QVERIFY(d.optLink[0]->isChecked());
    QVERIFY(d.optFlow[1]->isChecked());  // any value but 0: software
    QCOMPARE(d.txtSendDelay->text(), QString("1000"));
  }

  void okWritesTheKeysAsTextInOrder() {
    vxq::test::TestEnv env;
    // No widget for the speed is touched below. The dialog shows this value as 9600, and OK stores
    // what is shown.
    vxq::AppSettings().Baud = "57600";
    vxq::AppSettings().Port = 3;
    vxq::AppSettings().MsgDir = env.Dir();
    const std::string other = env.Path("other");
    frmSetup d;
    // A window that was never shown also counts as hidden, so the isHidden() check after OK means
    // something only if the dialog was visible before.
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Typed in small letters and expected back as JA1ABC, both in the file and in the running
    // settings.
    QTest::keyClicks(d.txtMyCall, "ja1abc");
    d.tabSetup->setCurrentIndex(1);
    d.optPort[3]->click();
    // findText gives -1 for a missing entry, so "> 0" asks that the address is in the list and is
    // not its first item.
    QVERIFY(d.cboDevice->findText("agw:127.0.0.1:8000") > 0);  // a soundcard modem is offered
    QVERIFY(d.cboDevice->findText("kiss:127.0.0.1:8001") > 0);  // and its KISS port
    // Nothing exists at this path, so opening the device fails and its message comes before the
    // directory notice.
    d.cboDevice->setCurrentText(QString::fromStdString(env.Path("no-such-tty")));
    // The text goes to the file unchanged, while the running value takes only the leading number,
    // 5.
    d.txtSendDelay->setText("5x");
    d.tabSetup->setCurrentIndex(2);
    d.optMode[1]->click();
    d.tabSetup->setCurrentIndex(3);
    d.txtMsgDir->setText(QString::fromStdString(other));  // does not exist: stored as typed
    // Each page has its own OK button; index 3 belongs to the directory page selected above. It
    // saves the fields of all pages, not just its own.
    QTest::mouseClick(d.cmdOK[3], Qt::LeftButton);
    QVERIFY(d.isHidden());

    // Fields nobody touched are written as well, such as HomeRBBS and Editor.
    QCOMPARE(KeyOrder(env.Read("VXQNEWS.INI")),
             (QStringList{"MyCall", "HomeRBBS", "MyName", "Link", "Baud", "MsgDir", "Editor",
                          "Port", "Device", "Mode", "RcvTimeOut", "SendTimeOut", "SendDelay",
                          "TimeZone", "XFlow", "Language"}));
    QCOMPARE(Key("MyCall"), std::string("JA1ABC"));
    QCOMPARE(Key("Baud"), std::string("9600"));
    // Button index 3 is stored as port 4, the reverse of the mapping used when the dialog is
    // filled.
    QCOMPARE(Key("Port"), std::string("4"));
    QCOMPARE(Key("Mode"), std::string("AUTO"));
    QCOMPARE(Key("SendDelay"), std::string("5x"));
    QCOMPARE(Key("Link"), std::string("RS232C"));
    QCOMPARE(Key("MsgDir"), other);
    QCOMPARE(Key("Device"), env.Path("no-such-tty"));
    // The running program keeps its store; the rest is in use at once.
    QCOMPARE(vxq::AppSettings().MsgDir, env.Dir());
    QCOMPARE(vxq::AppSettings().MyCall, std::string("JA1ABC"));
    QCOMPARE(vxq::AppSettings().Port, 4);
    QCOMPARE(vxq::AppSettings().SendDelay, 5);
    // The device is named with its reason, and stored all the same; then the notice.
    QCOMPARE(env.ui.boxes.size(), size_t(2));
    // A find result of 0 makes this a prefix test, which leaves the reason after the path open.
    QVERIFY(env.ui.boxes[0].text.find(vxq::ToSjis("通信デバイスを開けません: ") +
                                      env.Path("no-such-tty")) == 0);
    QCOMPARE(env.ui.boxes[1].text,
             vxq::ToSjis("メッセージを格納するディレクトリが変更された場合、\r\n"
                         "その変更は次回起動時より有効となります。\r\n"
                         "言語はメインウィンドウとこれから開くウィンドウですぐに変わります。"));

    // The next opening reads the file again, keeping the store in use.
    vxq::LoadSettings(true);
    QCOMPARE(vxq::AppSettings().MsgDir, env.Dir());
    frmSetup again;
    // The box shows the directory in use, although the file now holds the other path.
    QCOMPARE(again.txtMsgDir->text(), QString::fromStdString(env.Dir()));
    QVERIFY(again.optPort[3]->isChecked());
  }

  // "told" says whether OK complains about the device. No server is started for these rows, so the
  // first two must pass with nothing listening.
  void deviceFieldAcceptsNetworkAddresses_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("told");
    QTest::newRow("telnet BBS") << "tcp:127.0.0.1:6300" << false;
    QTest::newRow("soundcard modem, channel 1") << "agw:localhost:8000/1" << false;
    QTest::newRow("no port") << "tcp:bbs.example.org" << true;
    QTest::newRow("bad channel") << "agw:localhost:8000/x" << true;
  }
  void deviceFieldAcceptsNetworkAddresses() {
    QFETCH(QString, device);
    QFETCH(bool, told);
    vxq::test::TestEnv env;
    frmSetup d;
    d.cboDevice->setCurrentText(device);
    QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
    QCOMPARE(Key("Device"), device.toStdString());
    // One box comes with each OK here, even with the directory unchanged; a device complaint adds
    // a second.
    QCOMPARE(env.ui.boxes.size(), size_t(told ? 2 : 1));
  }

  void cancelWritesNothing() {
    vxq::test::TestEnv env;
    frmSetup d;
    d.show();
    QTest::keyClicks(d.txtMyCall, "JA9ZZZ");
    QTest::mouseClick(d.cmdCancel[0], Qt::LeftButton);
    QVERIFY(d.isHidden());
    QVERIFY(!env.Exists("VXQNEWS.INI"));
    QVERIFY(env.ui.boxes.empty());
    // NOCALL is the value from before the typing, so the running settings are untouched too.
    QCOMPARE(vxq::AppSettings().MyCall, std::string("NOCALL"));
  }

  void directoryPage() {
    vxq::test::TestEnv env;
    std::filesystem::create_directories(env.Path("store/old"));
    std::filesystem::create_directories(env.Path("store/new"));
    // A stored directory that is gone stays in the box as it was.
    vxq::AppSettings().MsgDir = env.Path("store/gone");
    frmSetup d;
    QCOMPARE(d.txtMsgDir->text(), QString::fromStdString(env.Path("store/gone")));
    // The list cannot open the missing folder and stands on its parent, which exists.
    QCOMPARE(d.dirMsg->Path(), QString::fromStdString(env.Path("store")));
    // Activating a folder of the list puts its path into the box.
    QList<QListWidgetItem*> items = d.dirMsg->findItems("new", Qt::MatchEndsWith);
    QCOMPARE(items.size(), 1);
    // Emitting the signal runs the dialog's handler without a visible window or a real double
    // click.
    emit d.dirMsg->itemActivated(items[0]);
    QCOMPARE(d.txtMsgDir->text(), QString::fromStdString(env.Path("store/new")));
    // A place of the drive list: the list and the box move there.
    d.drvMsg->setCurrentIndex(0);
    // Changing the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test sends it itself.
    emit d.drvMsg->activated(0);
    QCOMPARE(d.txtMsgDir->text(), d.drvMsg->itemText(0));
  }

  void browseButton() {
    vxq::test::TestEnv env;
    vxq::AppSettings().Editor = "/usr/bin/vi";
    frmSetup d;
    QString startedIn;
    // An empty optional stands for a file choice that was cancelled.
    std::optional<QString> answer = QString("/opt/my editors/ed");
    // Replaces the file chooser, which would otherwise wait for a user. The captures are
    // references, so resetting answer below changes what the second click receives.
    d.chooseEditor = [&](const QString& start) {
      startedIn = start;
      return answer;
    };
    QTest::mouseClick(d.cmdEditor, Qt::LeftButton);
    // The chooser starts in the folder of the current editor: /usr/bin for /usr/bin/vi.
    QCOMPARE(startedIn, QString("/usr/bin"));
    // A path with a blank is quoted: the setting is a command line.
    QCOMPARE(d.txtEditor->text(), QString("\"/opt/my editors/ed\""));
    // With nothing chosen, the earlier text must stay, quotes included.
    answer.reset();
    QTest::mouseClick(d.cmdEditor, Qt::LeftButton);
    QCOMPARE(d.txtEditor->text(), QString("\"/opt/my editors/ed\""));
  }

  void tabOrderOfTheCommunicationPage() {
    vxq::test::TestEnv env;
    frmSetup d;
    QStringList chain;
    QWidget* w = d.optLink[0];
    // The focus chain is a ring that also holds labels and unnamed inner widgets, which the inner
    // loop skips. The walk ends at the page's Cancel button, or after 15 names if that button is
    // never reached, so a wrong order fails the comparison and does not run on.
    for (int i = 0; i < 15; ++i, w = w->nextInFocusChain()) {
      // (an editable list's own text box follows the list)
      while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty())
        w = w->nextInFocusChain();
      chain << w->objectName();
      if (w == d.cmdCancel[1]) break;
    }
    QCOMPARE(chain,
             (QStringList{"optLink0", "optLink1", "cboBaud", "optPort0", "optPort1", "optPort2",
                          "optPort3", "cboDevice", "cboRcvTimeOut", "cboSendTimeOut",
                          "txtSendDelay", "optFlow0", "optFlow1", "cmdOK1", "cmdCancel1"}));
  }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(SetupTest)
#include "setup_test.moc"

// The terminal window as a user meets it: keys go to the focus widget, the port is held while
// the window is active, what the line brings arrives through the window's own receive event.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "autopilot/connect_script.h"
#include "autopilot/ui/frm_terminal.h"
#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/line_fixture.h"
#include "ui/common/qt_text.h"

namespace {

using namespace vxq;
using namespace vxq::test;

// A terminal window on a line to the scripted peer.
struct TerminalWorld {
  LineFixture f;
  std::unique_ptr<ui::frmTerminal> window;
  explicit TerminalWorld(PeerScript script, bool tcp = false) {
    AppSettings().Link = "RS232C";
    if (tcp)
      f.PeerOnTcp(std::move(script));
    else
      f.PeerOnPty(std::move(script));
    window =
        std::make_unique<ui::frmTerminal>(nullptr, std::make_unique<Terminal>(std::move(f.line)));
  }
  bool OpenActive() {
    window->Open();
    return QTest::qWaitForWindowActive(window.get());
  }
  // Lets the peer answer and the window's receive event take it.
  void Exchange() {
    for (int i = 0; i < 5; ++i) {
      f.peer->Step();
      QTest::qWait(20);
    }
  }
  QString Shown() const { return window->txtTerminal->toPlainText(); }
};

}  // namespace

class TerminalWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void typedLineGoesOutThroughTheFocusWidget() {
    TerminalWorld w({Expect("R 12"), Send("Msg #12")});
    QVERIFY(w.OpenActive());
    QVERIFY(AppState().TermBusy);
    QVERIFY(w.Shown().startsWith("VXQ-Talk V4.5(Build 240)\n"));
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus, static_cast<QWidget*>(w.window->txtSend));
    QTest::keyClicks(focus, "R 12");
    QTest::keyClick(focus, Qt::Key_Return);
    w.Exchange();
    QVERIFY2(w.f.peer->Done() && w.f.peer->Failures().empty(), w.f.peer->Report().c_str());
    QVERIFY(w.Shown().contains("R 12\nMsg #12\n"));
    QVERIFY(w.window->txtSend->text().isEmpty());
  }

  void switchingAwayLetsASerialLineGo() {
    TerminalWorld w({});
    QVERIFY(w.OpenActive());
    QVERIFY(w.window->Session().IsOpen());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!w.window->Session().IsOpen());
    QVERIFY(!AppState().TermBusy);
    w.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QVERIFY(AppState().TermBusy);
  }

  void aTelnetLinkStaysUpWhileTheUserLooksElsewhere() {
    TerminalWorld w({Send("Callsign :")}, true);
    QVERIFY(w.OpenActive());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(w.window->Session().IsOpen());
    w.Exchange();
    QVERIFY(w.Shown().contains("Callsign :"));
    w.window->Command2->click();
    QVERIFY(!w.window->Session().IsOpen());
    QVERIFY(!AppState().TermBusy);
  }

  void refusedWhileARunHoldsTheLine() {
    TerminalWorld w({});
    AppState().InComm = true;
    w.window->Open();
    QTRY_VERIFY(!w.window->isVisible());
    QVERIFY(!AppState().TermBusy);
    QCOMPARE(w.f.env.ui.boxes.size(), size_t{1});
    QCOMPARE(
        ui::ToQt(w.f.env.ui.boxes[0].text),
        QString::fromUtf8(
            "現在転送中またはオートパイロット運用中です。ターミナルソフトの使用はできません。"));
  }

  void connectButtonPlaysTheScript() {
    PeerScript script = WakeLines();
    Append(script, {Send("Callsign :"), Expect("JA1ABC"), Send("[FBB-7.0.11-AB1FHMRX$]")});
    TerminalWorld w(script);
    w.f.env.Write(kConnectScriptName, "R\r\nCallsign\r\nS\r\nJA1ABC\r\n");
    QVERIFY(w.OpenActive());
    w.window->Command1->click();
    w.Exchange();
    QVERIFY2(w.f.peer->Done() && w.f.peer->Failures().empty(), w.f.peer->Report().c_str());
    QVERIFY(w.Shown().contains(QString::fromUtf8("Callsign :\nJA1ABC\nコネクト成功\n")));
    QVERIFY(w.Shown().contains("[FBB-7.0.11-AB1FHMRX$]"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.window->txtSend));
  }

  // A telnet BBS greets the moment the window opens the line: the connect button's script
  // finds "Callsign :" already shown instead of waiting for it again; the password it sends
  // is shown masked, and so is one the user types by hand into the output area after the
  // BBS asks again. The disconnect button says what it did.
  void telnetLoginAsANewUserMeetsIt() {
    TerminalWorld w({Send("Callsign :"), Expect("JA1ABC"), SendRaw("Password :"), Expect("secret"),
                     SendRaw("Password :"), Expect("hunter2"), Send("Hello")},
                    true);
    w.f.env.Write(kConnectScriptName,
                  "R\r\nCallsign\r\nS\r\nJA1ABC\r\nR\r\nPassword\r\nS\r\n"
                  "secret\r\n");
    QVERIFY(w.OpenActive());
    w.Exchange();
    QVERIFY(w.Shown().contains("Callsign :"));
    w.window->Command1->click();
    QVERIFY2(w.Shown().contains(QString::fromUtf8("Password :********\nコネクト成功\n")),
             qPrintable(w.Shown()));
    w.Exchange();
    // Typed by hand where the user looks: into the output area.
    QTest::mouseClick(w.window->txtTerminal->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.window->txtTerminal));
    QTest::keyClicks(QApplication::focusWidget(), "hunter2");
    QCOMPARE(w.window->txtSend->text(), QString("hunter2"));
    QCOMPARE(w.window->txtSend->echoMode(), QLineEdit::Password);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    w.Exchange();
    QVERIFY2(w.f.peer->Done() && w.f.peer->Failures().empty(), w.f.peer->Report().c_str());
    QVERIFY(!w.Shown().contains("secret"));
    QVERIFY(!w.Shown().contains("hunter2"));
    QVERIFY(w.Shown().contains("Hello"));
    QCOMPARE(w.window->txtSend->echoMode(), QLineEdit::Normal);
    w.window->Command2->click();
    QVERIFY(w.Shown().endsWith(QString::fromUtf8("*** 回線断: 接続を閉じました\n")));
    QVERIFY(!w.window->Session().IsOpen());
  }

  // A failed connect says what it waited for and why it gave up.
  void failedConnectSaysWhatItWaitedFor() {
    TerminalWorld w({Send("Login please")}, true);
    AppSettings().RcvTimeOut = 3;
    w.f.env.Write(kConnectScriptName, "R\r\nCallsign\r\nS\r\nJA1ABC\r\n");
    QVERIFY(w.OpenActive());
    w.window->Command1->click();
    QVERIFY2(w.Shown().contains(
                 QString::fromUtf8("コネクト失敗: 「Callsign」が 3 分待っても来ません\n")),
             qPrintable(w.Shown()));
    QVERIFY(w.window->Command1->isEnabled());
  }
};

QTEST_MAIN(TerminalWindowTest)
#include "terminal_window_test.moc"

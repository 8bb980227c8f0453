#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <string>
#include <vector>

#include "config/profile.h"
#include "config/win_pos.h"
#include "core/indicators.h"
#include "core/monitor.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/ui/frm_monitor.h"
#include "link/ui/frm_panel.h"
#include "support/test_env.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

int Stored(const char* key) {
  return vxq::GetPrivateProfileInt("Window", key, -99999, vxq::AppState().SettingsPath);
}

// The engine's services with the Qt seam in place of the test double.
struct QtWorld {
  vxq::test::TestEnv env;
  vxq::ui::QtUi ui;
  QtWorld() { vxq::InstallServices(&ui, nullptr, nullptr); }
};

}  // namespace

class LinkWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void panelCaptions_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");  // window, Panel3D1..6, cmdComStop, pnlInfo
    QTest::newRow("Japanese") << 0 << QStringList{U("VXQ-NEWS動作パネル"),
                                                  U("動作状態"),
                                                  "To Field",
                                                  "@BBS",
                                                  "From",
                                                  "Title",
                                                  U("受信"),
                                                  U("通信中断"),
                                                  U("非通信中")};
    QTest::newRow("English") << 1 << QStringList{"VXQ-NEWS Operation Panel",
                                                 "Status",
                                                 "To Field",
                                                 "@BBS",
                                                 "From",
                                                 "Title",
                                                 "Receive",
                                                 "Abort",
                                                 ""};
  }
  void panelCaptions() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    vxq::test::TestEnv env;
    vxq::AppState().LanguageEnglish = language;
    vxq::ui::frmPanel p;
    QCOMPARE(p.windowTitle(), captions[0]);
    for (int i = 1; i <= 6; ++i) {
      auto* l = p.findChild<QLabel*>(QString("Panel3D%1").arg(i));
      QVERIFY(l);
      QCOMPARE(l->text(), captions[i]);
    }
    auto* stop = p.findChild<QPushButton*>("cmdComStop");
    QCOMPARE(stop->text(), captions[7]);
    QVERIFY(!stop->isEnabled());
    QCOMPARE(p.findChild<QLabel*>("pnlInfo")->text(), captions[8]);
    for (const char* name : {"pnlRcv", "pnlTitle", "pnlCall", "pnlAtbbs", "pnlToField"})
      QVERIFY2(p.findChild<QLabel*>(name), name);
    // The monitor's caption in the interface language too.
    vxq::ui::frmMonitor m;
    QCOMPARE(m.windowTitle(),
             vxq::AppState().LanguageEnglish == 1 ? QString("Monitor") : U("通信モニタ"));
  }

  // Mode 0: the stored place, the panel's own size; closing stores state and place, and the
  // next opening puts the panel back there.
  void panelGeometryRoundTrip() {
    vxq::test::TestEnv env;
    const double dpi = vxq::ui::LogicalDpi();
    QVERIFY(vxq::WrtWinPos(
        "Panel", {vxq::ui::PixelsToTwips(120, dpi), vxq::ui::PixelsToTwips(90, dpi), 3000, 2000}));
    {
      vxq::ui::frmPanel p;
      p.Open();
      QVERIFY(QTest::qWaitForWindowExposed(&p));
      QCOMPARE(p.geometry().topLeft(), QPoint(120, 90));
      QCOMPARE(p.size(),
               QSize(vxq::ui::TwipsToPixels(9600, dpi), vxq::ui::TwipsToPixels(4995, dpi)));
      p.setGeometry(QRect(QPoint(150, 70), p.size()));
      p.close();
    }
    QCOMPARE(Stored("Panel_Mode"), 0);
    QCOMPARE(Stored("Panel_left"), vxq::ui::PixelsToTwips(150, dpi));
    QCOMPARE(Stored("Panel_Top"), vxq::ui::PixelsToTwips(70, dpi));
    QCOMPARE(Stored("Panel_Width"), vxq::ui::PixelsToTwips(vxq::ui::TwipsToPixels(9600, dpi), dpi));
    vxq::ui::frmPanel again;
    again.Open();
    QCOMPARE(again.geometry().topLeft(), QPoint(150, 70));
  }

  void panelMaximisedKeepsStoredPlace() {
    vxq::test::TestEnv env;
    vxq::WritePrivateProfileString("Window", "Panel_Mode", "2", vxq::AppState().SettingsPath);
    QVERIFY(vxq::WrtWinPos("Panel", {1500, 1500, 3000, 2000}));
    vxq::ui::frmPanel p;
    p.Open();
    QVERIFY(p.isMaximized());
    p.close();
    QCOMPARE(Stored("Panel_Mode"), 2);
  }

  // A place saved on a screen that is gone, or half off a smaller one: the panel and the
  // monitor come up whole on the screen instead.
  void companionsPulledBackOnScreen() {
    vxq::test::TestEnv env;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const double dpi = vxq::ui::LogicalDpi();
    const int halfOff = vxq::ui::PixelsToTwips(screen.right() - 100, dpi);
    QVERIFY(vxq::WrtWinPos("Panel", {200000, -90000, 9600, 4995}));
    QVERIFY(vxq::WrtWinPos("Monitor", {halfOff, halfOff, 9600, 4995}));
    vxq::ui::frmPanel p;
    p.Open();
    vxq::ui::frmMonitor m;
    m.Open();
    for (const QWidget* w : {static_cast<QWidget*>(&p), static_cast<QWidget*>(&m)})
      QVERIFY2(screen.contains(w->geometry()), qPrintable(QString("%1 %2,%3 %4x%5")
                                                              .arg(w->objectName())
                                                              .arg(w->x())
                                                              .arg(w->y())
                                                              .arg(w->width())
                                                              .arg(w->height())));
  }

  void pullOnScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    const QRect a(0, 0, 1280, 800);
    QTest::newRow("inside stays") << QRect(100, 100, 640, 333) << QRect(100, 100, 640, 333);
    // Stored on a larger screen: it comes back whole, at the edges it hung over.
    QTest::newRow("partly off comes in") << QRect(1000, 500, 640, 333) << QRect(640, 467, 640, 333);
    QTest::newRow("right of all screens")
        << QRect(3000, 100, 640, 333) << QRect(640, 100, 640, 333);
    QTest::newRow("caption above top") << QRect(100, -200, 640, 333) << QRect(100, 0, 640, 333);
    QTest::newRow("left and below") << QRect(-5000, 5000, 640, 333) << QRect(0, 467, 640, 333);
    QTest::newRow("larger than screen") << QRect(-3000, 0, 2000, 1000) << QRect(0, 0, 1280, 800);
    QTest::newRow("on the second screen")
        << QRect(1400, 100, 640, 333) << QRect(1400, 100, 640, 333);
    // Mostly on the second screen: whole on it, not on the first.
    QTest::newRow("across, mostly the second")
        << QRect(1000, 100, 640, 333) << QRect(1280, 100, 640, 333);
    QTest::newRow("nearest is the second")
        << QRect(4000, 100, 640, 333) << QRect(2560, 100, 640, 333);
    (void)a;
  }
  void pullOnScreen() {
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
    const QList<QRect> one{QRect(0, 0, 1280, 800)};
    const bool twoScreens = QString(QTest::currentDataTag()).contains("second");
    QCOMPARE(vxq::ui::PullOnScreen(frame, twoScreens ? screens : one), expected);
  }

  // A first start's companions: beside the main window while the screen has room, then
  // below it, never over the main window or each other.
  void companionPlace_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("taken");  // a companion placed before; empty: none
    QTest::addColumn<QRect>("expected");
    const QSize panel(640, 333);
    QTest::newRow("beside") << QRect(0, 0, 1600, 1000) << QRect() << QRect(QPoint(774, 0), panel);
    QTest::newRow("beside, under the first")
        << QRect(0, 0, 1600, 1000) << QRect(774, 0, 640, 333) << QRect(QPoint(774, 337), panel);
    QTest::newRow("no room beside: below")
        << QRect(0, 0, 1280, 1024) << QRect() << QRect(QPoint(0, 604), panel);
    QTest::newRow("below, right of the first")
        << QRect(0, 0, 1400, 1024) << QRect(0, 604, 640, 333) << QRect(QPoint(644, 604), panel);
    // Below, right of the first, narrowed to the screen's width (not under 300).
    QTest::newRow("below, narrowed")
        << QRect(0, 0, 1024, 1024) << QRect(0, 604, 640, 333) << QRect(644, 604, 380, 333);
    QTest::newRow("no room at all") << QRect(0, 0, 800, 600) << QRect() << QRect();
  }
  void companionPlace() {
    QFETCH(QRect, screen);
    QFETCH(QRect, taken);
    QFETCH(QRect, expected);
    const QRect mainFrame(0, 0, 770, 600);
    QList<QRect> before;
    if (taken.isValid()) before << taken;
    const std::optional<QRect> got =
        vxq::ui::CompanionPlace(mainFrame, before, QSize(640, 333), screen, 300);
    QCOMPARE(got.value_or(QRect()), expected);
  }

  // The abort button: the start command back, indicators off, the link dropped and closed,
  // in that order, and the forced stop set.
  void abortButton() {
    QtWorld w;
    vxq::ui::frmPanel p;
    p.AttachTo(w.ui);
    std::vector<std::string> calls;
    connect(&p, &vxq::ui::frmPanel::enableStartCommand, [&] { calls.push_back("start"); });
    p.SetLinkHooks({[&] { calls.push_back("Disconnect"); }, [&] { calls.push_back("ComClose"); }});
    p.Open();
    vxq::AppState().ComActive = true;
    vxq::ComStatusOn();
    vxq::Ui().SetPanelText(vxq::Panel::Title, vxq::ToSjis("テスト"));
    auto* stop = p.findChild<QPushButton*>("cmdComStop");
    QVERIFY(stop->isEnabled());
    QCOMPARE(p.findChild<QLabel*>("pnlTitle")->text(), U("テスト"));

    QTest::mouseClick(stop, Qt::LeftButton);
    QCOMPARE(calls, (std::vector<std::string>{"start", "Disconnect", "ComClose"}));
    QVERIFY(!vxq::AppState().ComActive);
    QVERIFY(!stop->isEnabled());
    QCOMPARE(p.findChild<QLabel*>("pnlInfo")->text(), U("非通信中"));
    QCOMPARE(p.findChild<QLabel*>("pnlTitle")->text(), QString());
    // Without the link routines set (no run ever started) the button still stops.
    vxq::ui::frmPanel bare;
    vxq::AppState().ComActive = true;
    bare.Abort();
    QVERIFY(!vxq::AppState().ComActive);
  }

  // Texts the engine sets before the panel exists show when it registers; the status bar
  // panel goes to whoever registers it.
  void seamRegistration() {
    QtWorld w;
    vxq::Ui().SetPanelText(vxq::Panel::Info, vxq::ToSjis("オートパイロット コネクト中"));
    vxq::ui::frmPanel p;
    p.AttachTo(w.ui);
    QCOMPARE(p.pnlInfo->text(), U("オートパイロット コネクト中"));
    QLabel status;
    w.ui.RegisterPanel(vxq::Panel::StatusBar1, &status);
    vxq::Ui().SetPanelText(vxq::Panel::StatusBar1, vxq::ToSjis("通信中"));
    QCOMPARE(status.text(), U("通信中"));
    QCOMPARE(p.pnlInfo->text(), U("オートパイロット コネクト中"));
    bool compose = true;
    w.ui.SetComposeHook([&](bool on) { compose = on; });
    vxq::ToolBarDisable();
    QVERIFY(!compose);
  }

  // What PrtInfo writes shows in the monitor, Japanese included, and what it writes while the
  // monitor is closed is there when it opens.
  void monitorShowsPrtInfo() {
    QtWorld w;
    vxq::PrtInfo(vxq::ToSjis("*** 接続 JA1BBS\r"));
    vxq::ui::frmMonitor m;
    m.AttachTo(w.ui);
    QSignalSpy opened(&m, &vxq::ui::frmMonitor::opened);
    m.Open();
    QCOMPARE(opened.count(), 1);
    auto* txt = m.findChild<QPlainTextEdit*>("txtMonitor");
    QVERIFY(txt);
    QCOMPARE(txt->toPlainText(), U("*** 接続 JA1BBS\n"));
    vxq::PrtInfo(vxq::ToSjis("(1) JA1BBS BBS>\r"));
    vxq::PrtInfo(vxq::ToSjis("R 123 ① テスト\r"));
    QCOMPARE(txt->toPlainText(), U("*** 接続 JA1BBS\n(1) JA1BBS BBS>\nR 123 ① テスト\n"));
    QVERIFY(txt->font().fixedPitch());

    QSignalSpy closed(&m, &vxq::ui::frmMonitor::closed);
    m.close();
    QCOMPARE(closed.count(), 1);
    vxq::PrtInfo(vxq::ToSjis("切断\r"));
    m.Open();
    QCOMPARE(txt->toPlainText(), U("*** 接続 JA1BBS\n(1) JA1BBS BBS>\nR 123 ① テスト\n切断\n"));
  }

  // The text bound drops the front of the engine's text: the window follows it.
  void monitorFollowsDroppedFront() {
    QtWorld w;
    vxq::ui::frmMonitor m;
    m.AttachTo(w.ui);
    m.Open();
    const std::string line(99, 'x');
    for (int i = 0; i < 400; ++i) vxq::PrtInfo(line + "\r");
    auto* txt = m.findChild<QPlainTextEdit*>("txtMonitor");
    QCOMPARE(txt->toPlainText(), vxq::ui::ToQt(vxq::Monitor().Text()).remove('\r'));
    QVERIFY(vxq::Monitor().Text().size() < 30000);
  }

  void monitorGeometry() {
    vxq::test::TestEnv env;
    QVERIFY(vxq::WrtWinPos("Monitor", {1500, 1500, 6000, 3000}));
    const double dpi = vxq::ui::LogicalDpi();
    {
      vxq::ui::frmMonitor m;
      m.Open();
      QCOMPARE(m.geometry(),
               QRect(vxq::ui::TwipsToPixels(1500, dpi), vxq::ui::TwipsToPixels(1500, dpi),
                     vxq::ui::TwipsToPixels(6000, dpi), vxq::ui::TwipsToPixels(3000, dpi)));
      // The text box fills the window.
      QCOMPARE(m.findChild<QPlainTextEdit*>("txtMonitor")->geometry(), m.rect());
      m.showMinimized();
      m.close();
    }
    // Closed while minimised: the earlier place stays.
    QCOMPARE(Stored("Monitor_left"), 1500);
    QCOMPARE(Stored("Monitor_Width"), 6000);
  }
};

QTEST_MAIN(LinkWindowsTest)
#include "link_windows_test.moc"

/*
 * Builds the small windows (about, count, info, splash and timer) as real Qt widgets and checks
 * their captions, position, drawing and timing. Child widgets are looked up by object name, so
 * renaming one in a window breaks these tests. The progress and notice tests install a QtUi and
 * then call through vxq::Ui(), the way the core reaches the screen, and look at the resulting
 * widgets. Pixels are read from a grabbed image of the bar.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/ui/frm_about.h"
#include "core/ui/frm_count.h"
#include "core/ui/frm_info.h"
#include "core/ui/frm_open.h"
#include "core/ui/frm_timer.h"
#include "support/test_env.h"
#include "ui/common/progress_bar.h"
#include "ui/common/qt_services.h"

using vxq::ui::ProgressBar;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The colour of one column of the bar, sampled at half height.
QColor At(const QImage& img, int x) { return img.pixelColor(x, img.height() / 2); }

}  // namespace

class CoreWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest pairs this slot with the one of the same name without _data and runs that once for each
  // row. Column names and types must match the QFETCH lines there.
  void captionsInBothLanguages_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("count");
    QTest::newRow("Japanese") << 0 << U("ＶＸＱ－ＮＥＷＳについて")
                              << U("VXQ-NEWS メッセージデータ書き込み中");
    QTest::newRow("English") << 1 << U("About VXQ-NEWS") << U("Writing Message data");
  }
  void captionsInBothLanguages() {
    QFETCH(int, language);
    QFETCH(QString, about);
    QFETCH(QString, count);
    vxq::test::TestEnv env;
    vxq::AppState().LanguageEnglish = language;
    // The title is read without showing the window, so the constructor must already have picked
    // the language; setting it after this line would come too late.
    vxq::ui::frmAbout a;
    QCOMPARE(a.windowTitle(), about);
    QVERIFY(a.isModal());
    auto* version = a.findChild<QLabel*>("lblVersion");
    // QVERIFY leaves the test function on failure, so a missing label is reported here and the
    // null pointer is not used below.
    QVERIFY(version);
    QCOMPARE(version->text(), U("VXQ-NEWS for Windows V4.5\r\n(Build 240)"));
    vxq::ui::frmCount c;
    QCOMPARE(c.windowTitle(), count);
    QVERIFY(c.findChild<ProgressBar*>("picCount"));
    vxq::ui::frmOpen o;
    QCOMPARE(o.findChild<QLabel*>("lblVersion")->text(), U("Version 4.5"));
  }

  void aboutClosesWithOk() {
    vxq::test::TestEnv env;
    vxq::ui::frmAbout a;
    // Uses show() and not exec(), which would wait in its own event loop and never reach the
    // click.
    a.show();
    QVERIFY(QTest::qWaitForWindowExposed(&a));
    QTest::mouseClick(a.findChild<QPushButton*>("cmdAbout"), Qt::LeftButton);
    QVERIFY(!a.isVisible());
    QCOMPARE(a.result(), int(QDialog::Accepted));
  }

  void smallWindowsAreCentred() {
    vxq::test::TestEnv env;
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    vxq::ui::frmOpen open;
    vxq::ui::frmAbout about;
    vxq::ui::frmInfo info;
    vxq::ui::frmCount count;
    for (QWidget* w : std::initializer_list<QWidget*>{&open, &about, &info, &count}) {
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      // Centring goes by the full screen, not the area left by task bars, and the division drops
      // the half pixel: a window 401 wide on a screen of 1920 stands at 759.
      QCOMPARE(w->pos(), QPoint((s.width() - w->width()) / 2, (s.height() - w->height()) / 2));
    }
  }

  // The bar as the index load draws it through the seam: red marks at the quarters, the fill
  // from the left painting over the marks it passes, the whole bar at the end.
  void progressBarDrawing() {
    vxq::test::TestEnv env;
    vxq::ui::QtUi ui;
    vxq::InstallServices(&ui, nullptr, nullptr);
    vxq::ui::frmOpen splash;
    ProgressBar* bar = splash.findChild<ProgressBar*>("picProgress");
    QVERIFY(bar);
    // A width of 400 puts the quarter marks at columns 100, 200 and 300. The width is checked
    // again after show(), since a layout that changed it would shift the columns sampled below.
    bar->setFixedWidth(400);
    ui.SetProgressTarget(bar);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(bar->width(), 400);
    const QColor red(255, 0, 0);

    QImage img = bar->grab().toImage();
    for (int x : {0, 100, 200, 300}) QCOMPARE(At(img, x), ProgressBar::kBackColour);

    vxq::Ui().ProgressBegin();
    img = bar->grab().toImage();
    for (int x : {100, 200, 300}) {
      QCOMPARE(At(img, x), red);
      QCOMPARE(img.pixelColor(x, 0), red);  // top to bottom edge
      QCOMPARE(img.pixelColor(x, img.height() - 1), red);
    }
    for (int x : {0, 99, 101, 250, 399}) QCOMPARE(At(img, x), ProgressBar::kBackColour);

    // 0.3 of 400 is 120, so columns 0 to 119 are filled and 120 is the first one still in the back
    // colour. The mark at 100 is painted over; those at 200 and 300 remain.
    vxq::Ui().ProgressStep(0.3);
    img = bar->grab().toImage();
    for (int x : {0, 100, 119}) QCOMPARE(At(img, x), ProgressBar::kFillColour);
    QCOMPARE(At(img, 120), ProgressBar::kBackColour);
    QCOMPARE(At(img, 200), red);
    QCOMPARE(At(img, 300), red);
    QCOMPARE(splash.findChild<QLabel*>("lblProgress")->text(), U("メッセージ読み込み中 30%"));

    vxq::Ui().ProgressEnd();
    img = bar->grab().toImage();
    for (int x : {0, 200, 300, 399}) QCOMPARE(At(img, x), ProgressBar::kFillColour);
  }

  // An empty index file gives 0/0; a count past the total must not overdraw.
  void progressOutOfRange() {
    ProgressBar bar;
    bar.Begin();
    // Comparisons with NaN are false, so a limit check written as "below 0 or above 1" would let
    // it through; it has to come out as 0.
    bar.Step(std::nan(""));
    QCOMPARE(bar.Fraction(), 0.0);
    bar.Step(1.7);
    QCOMPARE(bar.Fraction(), 1.0);
    bar.Step(-0.2);
    QCOMPARE(bar.Fraction(), 0.0);
  }

  void noticeWindow() {
    vxq::test::TestEnv env;
    vxq::ui::QtUi ui;
    vxq::InstallServices(&ui, nullptr, nullptr);
    // The text goes in as Shift-JIS and must arrive in the label as Unicode. After HideNotice the
    // pointer itself is null, so it is fetched anew each time and not kept in a variable.
    vxq::Ui().ShowNotice(vxq::ToSjis("データベース更新中"));
    QVERIFY(ui.Notice());
    QVERIFY(ui.Notice()->isVisible());
    QCOMPARE(ui.Notice()->findChild<QLabel*>("lblInfo")->text(), U("データベース更新中"));
    vxq::Ui().HideNotice();
    QVERIFY(!ui.Notice());
  }

  void timerWindow() {
    vxq::ui::frmTimer t;
    QCOMPARE(vxq::ui::frmTimer::Instance(), &t);
    auto* tick = t.findChild<QTimer*>("tmrTimer");
    auto* limit = t.findChild<QTimer*>("tmrAuto");
    auto* sched = t.findChild<QTimer*>("tmrScadule");
    QVERIFY(tick && limit && sched);
    QVERIFY(!tick->isActive() && !limit->isActive() && !sched->isActive());
    QCOMPARE(limit->interval(), 60000);
    QCOMPARE(sched->interval(), 60000);
    t.EnableScheduler();
    QVERIFY(sched->isActive());

    QSignalSpy minutes(&t, &vxq::ui::frmTimer::minuteTick);
    // Restarts the running timer with 5 ms in place of the minute, so the test need not wait that
    // long. The spy has to exist before this, or it could miss the signal; 1000 ms is just the
    // upper limit.
    sched->start(5);
    QVERIFY(minutes.wait(1000));
  }

  // The splash is up during the pause, the pause lasts until the tick timer fired once, and
  // window events run meanwhile.
  void splashPause() {
    vxq::test::TestEnv env;
    vxq::ui::frmTimer t;
    vxq::ui::frmOpen splash;
    bool shownDuringPause = false;
    // This fires only if the pause runs the event loop; a pause that merely slept would leave the
    // flag false.
    QTimer::singleShot(10, [&] { shownDuringPause = splash.isVisible(); });
    QElapsedTimer clock;
    clock.start();
    splash.ShowAndPause(t, 80);
    // Qt's coarse timers may fire about 5% early, which is 4 ms of 80, so the limit is a little
    // below the full pause.
    QVERIFY(clock.elapsed() >= 75);
    QVERIFY(shownDuringPause);
    QVERIFY(!t.tmrTimer->isActive());
  }
};

// Supplies main() with an application object and runs the slots. The moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file; without it the meta-object code is not
// linked.
QTEST_MAIN(CoreWindowsTest)
#include "core_windows_test.moc"

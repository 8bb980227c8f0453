/*
 * Checks the timer settings dialog from its captions to the run it leads to. Each test makes a
 * fresh TestEnv and sets any global settings it needs before it constructs frmTimerSet, because
 * the dialog takes its starting state from them. Clicks and typed keys then drive it, and the
 * results are read back from the widgets, the message boxes the environment recorded, the settings
 * in memory and the settings file. One test carries on past OK: it moves the test clock to a
 * scheduled minute and ticks the scheduler by hand.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <string>
#include <vector>

#include "autopilot/scheduler.h"
#include "autopilot/ui/frm_timer_set.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/test_env.h"

using vxq::ui::frmTimerSet;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::string Key(const char* key) {
  return vxq::ProfileString("Timer", key, "<none>", 20, vxq::AppState().SettingsPath);
}

// The enabled state of the five option and frame controls, as one word: "1" enabled.
QString Enabled(const frmTimerSet& d) {
  // The digits stand, in order, for the first option, the second option, the time frame, the start
  // hour box and the interval box. isEnabled() is also false for a widget inside a disabled
  // parent, so a box in a disabled frame reads 0 as well.
  QString s;
  for (const QWidget* w :
       {static_cast<const QWidget*>(d.optTimerMode[0]),
        static_cast<const QWidget*>(d.optTimerMode[1]), static_cast<const QWidget*>(d.fraTimer),
        static_cast<const QWidget*>(d.txtStartHour),
        static_cast<const QWidget*>(d.txtIntervalMinutes)})
    s += w->isEnabled() ? '1' : '0';
  return s;
}

// Backspace on the selection empties the box first, so an empty text leaves it empty. The box must
// be enabled, as a disabled widget does not take the focus.
void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

}  // namespace

class TimerSetTest : public QObject {
  Q_OBJECT
 private slots:
  // Both rows hold twelve texts in the order in which captions() gathers them from the widgets; a
  // change to one order must be made in the other.
  void captions_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    // Title, check box, options, frames, the four words, the interval word, Cancel.
    QTest::newRow("Japanese") << 0
                              << QStringList{U("タイマー設定"),
                                             U("タイマー起動で通信を行う"),
                                             U("指定した時間に通信開始"),
                                             U("指定した時間間隔に通信開始"),
                                             U("通信起動時間設定"),
                                             U("通信起動時間間隔設定"),
                                             U("時から"),
                                             U("時までの間に"),
                                             U(" 毎時"),
                                             U("分に通信開始"),
                                             U("分毎に通信開始"),
                                             U("ｷｬﾝｾﾙ")};
    QTest::newRow("English") << 1
                             << QStringList{"Timer Set",
                                            "Communicates by timer set",
                                            "Begins the Commuication at the specified time",
                                            "Begins the Commuication at the specified inteval",
                                            "Start Time",
                                            "Interval Time",
                                            "to",
                                            "",
                                            "",
                                            "Minutes",
                                            "Minutes",
                                            "Cancel"};
  }
  void captions() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    vxq::test::TestEnv env;
    // The language has to be set before the dialog exists: it is not shown here, so the captions
    // must already be right when the constructor returns.
    vxq::AppState().LanguageEnglish = language;
    frmTimerSet d;
    const QStringList shown{
        d.windowTitle(),           d.chkTimerOn->text(),  d.optTimerMode[0]->text(),
        d.optTimerMode[1]->text(), d.fraTimer->title(),   d.fraTimer1->title(),
        d.lblTimer[0]->text(),     d.lblTimer[1]->text(), d.lblTimer[2]->text(),
        d.lblTimer[3]->text(),     d.lblInterval->text(), d.cmdCancel->text()};
    QCOMPARE(shown, captions);
    QCOMPARE(d.cmdOk->text(), QString("OK"));
  }

  void enablingFollowsTheSwitchAndTheKind() {
    vxq::test::TestEnv env;
    vxq::AppSettings().TimerEnable = "ON";
    vxq::AppSettings().TimerMode = 1;
    vxq::AppSettings().IntervalMinutes = 45;
    frmTimerSet d;
    d.show();
    QVERIFY(d.chkTimerOn->isChecked());
    QVERIFY(d.optTimerMode[1]->isChecked());
    QCOMPARE(d.txtIntervalMinutes->text(), QString("45"));
    QCOMPARE(d.txtStartHour->text(), QString("00"));
    // Kind 1 is chosen: both options are on, the time frame and its start hour are off, and the
    // interval box is on.
    QCOMPARE(Enabled(d), QString("11001"));
    QTest::mouseClick(d.optTimerMode[0], Qt::LeftButton);
    QCOMPARE(Enabled(d), QString("11110"));
    QTest::mouseClick(d.chkTimerOn, Qt::LeftButton);
    QCOMPARE(Enabled(d), QString("00000"));  // off: both frames and both options
    QVERIFY(!d.fraTimer1->isEnabled());
    // Switching on again brings back the kind picked by the click, 0, and not the 1 still in the
    // settings.
    QTest::mouseClick(d.chkTimerOn, Qt::LeftButton);
    QCOMPARE(Enabled(d), QString("11110"));

    vxq::AppSettings().TimerEnable = "OFF";
    frmTimerSet off;
    QVERIFY(!off.chkTimerOn->isChecked());
    QCOMPARE(Enabled(off), QString("00000"));
  }

  void okWritesTheKeysAndTheNextTickUsesThem() {
    vxq::test::TestEnv env;
    frmTimerSet d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.chkTimerOn, Qt::LeftButton);
    Type(d.txtStartHour, "24");
    Type(d.txtEndHour, "2");
    Type(d.txtMinutes, "35");
    d.txtIntervalMinutes->setText("abc");  // not editable in this kind: the interval is kept
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    QVERIFY(env.ui.boxes.empty());
    QVERIFY(d.isHidden());
    QCOMPARE(Key("Enable"), std::string("ON"));
    // A start hour of 24 is accepted and saved as "00", whereas the end hour keeps its single
    // digit as typed.
    QCOMPARE(Key("StartHour"), std::string("00"));
    QCOMPARE(Key("EndHour"), std::string("2"));
    QCOMPARE(Key("Minutes"), std::string("35"));
    QCOMPARE(Key("IntervalMinutes"), std::string("60"));
    QCOMPARE(Key("Mode"), std::string("0"));
    // Hours 0 to 2 at minute 35 give three starts, the end hour included; "-1" closes the list.
    QCOMPARE(vxq::AppSettings().Schedule,
             (std::vector<std::string>{"00:35", "01:35", "02:35", "-1"}));
    QCOMPARE(vxq::AppSettings().IntervalMinutes, 60);

    // The next tick at 01:35 starts a run.
    int started = 0;
    vxq::ResetScheduler();
    // The hook holds a reference to the local counter, so it must not be called once this function
    // has returned.
    vxq::SetSchedulerHooks({.startAutoPilot = [&] { ++started; }});
    vxq::AppSettings().Mode = "AUTO";
    env.clock.SetWall(1797730500);  // 2026-12-20 01:35:00 UTC
    vxq::SchedulerTick();
    vxq::ResetScheduler();
    QCOMPARE(started, 1);
  }

  void wrongTimeKeepsTheDialogWithTheFocusInTheBox_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("focus");
    // Each row has one wrong value and names the box that should get the focus. 60 is the first
    // value past the last minute, 59; 25 is refused as an hour, though 24 passes as a start hour
    // in the test above.
    QTest::newRow("minute 60") << "0"
                               << "23"
                               << "60"
                               << "txtMinutes";
    QTest::newRow("end 25") << "0"
                            << "25"
                            << "15"
                            << "txtEndHour";
    QTest::newRow("start not a number") << "x"
                                        << "23"
                                        << "15"
                                        << "txtStartHour";
    QTest::newRow("empty minute") << "0"
                                  << "23"
                                  << ""
                                  << "txtMinutes";
  }
  void wrongTimeKeepsTheDialogWithTheFocusInTheBox() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, minutes);
    QFETCH(QString, focus);
    vxq::test::TestEnv env;
    frmTimerSet d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // The timer starts switched off, with its boxes disabled, so this click has to come before any
    // typing.
    QTest::mouseClick(d.chkTimerOn, Qt::LeftButton);
    Type(d.txtStartHour, start);
    Type(d.txtEndHour, end);
    Type(d.txtMinutes, minutes);
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    QCOMPARE(env.ui.boxes.size(), size_t(1));
    QCOMPARE(env.ui.boxes[0].text, vxq::ToSjis("時刻設定が間違っています。"));
    QCOMPARE(env.ui.boxes[0].icon, vxq::BoxIcon::Exclamation);
    QCOMPARE(env.ui.boxes[0].title, std::string("VXQ-NEWS"));
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(!env.Exists("VXQNEWS.INI"));  // nothing saved

    // Cancel then leaves everything as it was.
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    QVERIFY(d.isHidden());
    QVERIFY(!env.Exists("VXQNEWS.INI"));
    // Ticking the check box changed only the dialog; the setting in memory is still off after
    // Cancel.
    QCOMPARE(vxq::AppSettings().TimerEnable, std::string("OFF"));
  }

  // An interval of no minutes or fewer would start a run every minute.
  void wrongIntervalKeepsTheDialogWithTheFocusInItsBox() {
    for (const char* interval : {"0", "-10", ""}) {
      // A new environment for each value starts with no recorded boxes and no settings file, so
      // the count of one and the missing file speak for this value alone.
      vxq::test::TestEnv env;
      frmTimerSet d;
      d.show();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      QTest::mouseClick(d.chkTimerOn, Qt::LeftButton);
      // The interval box is enabled only for this kind, so the option must be chosen before typing
      // into it.
      QTest::mouseClick(d.optTimerMode[1], Qt::LeftButton);
      Type(d.txtIntervalMinutes, interval);
      QTest::mouseClick(d.cmdOk, Qt::LeftButton);
      QCOMPARE(env.ui.boxes.size(), size_t(1));
      QCOMPARE(env.ui.boxes[0].text, vxq::ToSjis("時刻設定が間違っています。"));
      QVERIFY(d.isVisible());
      QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtIntervalMinutes"));
      QVERIFY(!env.Exists("VXQNEWS.INI"));
      QCOMPARE(vxq::AppSettings().IntervalMinutes, 60);
    }
  }
};

// Supplies main() with a QApplication and runs the private slots, where a slot ending in _data
// feeds its rows to its namesake. The moc include has to follow the class, because a Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TimerSetTest)
#include "timer_set_test.moc"

/*
 * Checks that the start window shows the configured call sign and settings path.
 */
#include "ui/main/start_window.h"

#include <QLabel>
#include <QtTest>

#include "config/settings.h"
#include "core/state.h"

class StartWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void captionNamesTheStation() {
    vxq::S().MyCall = "JA1ABC";
    vxq::G().SettingsPath = "/tmp/station.ini";
    vxq::ui::StartWindow w;
    w.show();
    // The closing bracket is full-width, the opening one ASCII.
    QCOMPARE(w.windowTitle(), QString::fromUtf8("VXQ-NEWS for Windows [ JA1ABC ］"));
    auto* settings = w.findChild<QLabel*>("lblSettings");
    // A failed lookup returns null, so stop before dereferencing it.
    QVERIFY(settings);
    QCOMPARE(settings->text(), QString("/tmp/station.ini"));
  }
};

QTEST_MAIN(StartWindowTest)
#include "start_window_test.moc"

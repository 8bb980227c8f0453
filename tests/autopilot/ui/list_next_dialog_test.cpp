// The reservation dialog driven through its lists and buttons.
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "autopilot/ui/frm_list_next.h"
#include "config/profile.h"
#include "core/state.h"
#include "support/test_env.h"
#include "ui/common/window_place.h"

namespace {

// Texts come out from the top row down, so a comparison checks the order of the rows as well as
// their contents.
QStringList Items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// The row must exist, since item() gives null beyond the end. visualItemRect() answers in viewport
// coordinates, which is why the events go to the viewport and not to the list itself.
void DoubleClick(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  const QPoint at = list->visualItemRect(item).center();
  // A click first: the test's event times would otherwise join this press to the last one.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class ListNextDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void doubleClicksMoveLinesAndOkWritesThem() {
    vxq::test::TestEnv env;
    env.Write("LIST.TXT", "  101 A\r\n  101 A\r\n  102 B\r\n");
    env.Write("READNEXT.TXT", "  099 Z\r\n");
    vxq::ui::frmListNext d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The three lines of LIST.TXT show as two rows: the repeated "  101 A" appears once, and the
    // last line of the file stands on top. The hidden list still holds all three.
    QCOMPARE(Items(d.lstNextRead1), (QStringList{"  102 B", "  101 A"}));
    QCOMPARE(d.lstNextRead0->count(), 3);
    QVERIFY(!d.lstNextRead0->isVisible());
    QCOMPARE(Items(d.lstNextRead2), QStringList{"  099 Z"});
    DoubleClick(d.lstNextRead1, 1);
    DoubleClick(d.lstNextRead1, 1);  // a second time adds no copy
    DoubleClick(d.lstNextRead1, 0);
    QCOMPARE(Items(d.lstNextRead2), (QStringList{"  099 Z", "  101 A", "  102 B"}));
    // Row 0 is "  099 Z". A double click in this list takes the line out, so OK writes just the
    // two lines added above.
    DoubleClick(d.lstNextRead2, 0);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(env.Read("READNEXT.TXT"), std::string("  101 A\r\n  102 B\r\n"));
  }

  void emptyChoiceRemovesTheFileCancelWritesNothingDeleteRemovesTheList() {
    vxq::test::TestEnv env;
    env.Write("LIST.TXT", "  101 A\r\n");
    env.Write("READNEXT.TXT", "  101 A\r\n");
    {
      vxq::ui::frmListNext d;
      d.show();
      // This removal lives only in the dialog: Cancel drops it and READNEXT.TXT survives. The
      // delete button acts on LIST.TXT at once, so Cancel does not undo that.
      DoubleClick(d.lstNextRead2, 0);
      QTest::mouseClick(d.cmdReadNextKill, Qt::LeftButton);
      QVERIFY(!env.Exists("LIST.TXT"));
      QCOMPARE(d.lstNextRead1->count(), 1);  // the lists shown stay
      QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      QVERIFY(env.Exists("READNEXT.TXT"));
    }
    vxq::ui::frmListNext d;
    QCOMPARE(d.lstNextRead1->count(), 0);
    QCOMPARE(d.lstNextRead2->count(), 1);  // kept, though there is no list file now
    d.show();
    DoubleClick(d.lstNextRead2, 0);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QVERIFY(!env.Exists("READNEXT.TXT"));
  }

  void layoutInTwipsAndGeometryKept() {
    vxq::test::TestEnv env;
    QRect frame1;
    {
      vxq::ui::frmListNext d;
      d.resize(600, 500);
      d.move(40, 60);
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      const double dpi = vxq::ui::LogicalDpi(&d);
      auto tw = [dpi](int px) { return vxq::ui::PixelsToTwips(px, dpi); };
      const int width = tw(d.width());
      // One pixel is 15 twips at 96 dpi (1440 / 96), so a tolerance of 20 absorbs one pixel of
      // rounding there but not two.
      QVERIFY(qAbs(tw(d.fraNextRead1->width()) - (width - 480)) <= 20);
      QVERIFY(qAbs(tw(d.fraNextRead1->width() - d.lstNextRead1->width()) - 420) <= 20);
      // QRect::bottom() is y + height - 1, so the extra 1 has to come off to get the true gap;
      // right() below works the same way.
      QVERIFY(qAbs(tw(d.fraNextRead2->y() - d.fraNextRead1->geometry().bottom() - 1) - 120) <= 20);
      QVERIFY(qAbs(tw(d.fraNextRead1->height() - d.lstNextRead1->height()) - 540) <= 20);
      QVERIFY(qAbs(tw(d.cmdCancel->x() - d.cmdOK->geometry().right() - 1) - 120) <= 20);
      QVERIFY(d.cmdCancel->geometry().right() < d.width());
      QCOMPARE(d.cmdOK->y(), d.cmdReadNextKill->y());
      frame1 = d.fraNextRead1->geometry();
      QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }
    // The default of -1 tells a missing key from a saved width. A dialog left by Cancel saves its
    // geometry too.
    QVERIFY(vxq::GetPrivateProfileInt("Window", "ListNext_Width", -1, env.SettingsPath()) > 0);
    vxq::ui::frmListNext again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), QSize(600, 500));
    QCOMPARE(again.fraNextRead1->geometry(), frame1);
  }
};

QTEST_MAIN(ListNextDialogTest)
#include "list_next_dialog_test.moc"

// The AutoPilot settings dialogs driven through their controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "autopilot/ui/frm_auto_config.h"
#include "autopilot/ui/frm_auto_option_set.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/state.h"
#include "support/test_env.h"

namespace {

std::string Stored(const char* key) {
  return vxq::ProfileString("AutoPilot", key, "<none>", 80, vxq::AppState().SettingsPath);
}

// Joins the boxes in the fixed order To, @BBS, Call, Title, whatever their positions on the list
// line. "16 30 23 44" therefore means that Call, at 23, stands before @BBS, at 30.
QString Columns(const vxq::ui::frmAutoConfig& d) {
  return QStringList{d.txtToCol->text(), d.txtAtbbsCol->text(), d.txtCallCol->text(),
                     d.txtTitleCol->text()}
      .join(' ');
}

}  // namespace

// QtTest runs each private slot as a test of its own. Stored values are put in place after the
// TestEnv but before the dialog, because the dialog takes them up while it is being constructed.
class AutoConfigDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void choosingFbbForcesItsFormOnOk() {
    vxq::test::TestEnv env;
    vxq::ui::frmAutoConfig d;
    QCOMPARE(d.cboRBBS->currentText(), QString("RLI/DJL"));
    QCOMPARE(d.cboRBBS->itemText(d.cboRBBS->count() - 1), QString("Other"));
    d.cboRBBS->setCurrentIndex(d.cboRBBS->findText("FBB"));
    QCOMPARE(Columns(d), QString("16 23 30 48"));
    QVERIFY(d.optListCommand[1]->isChecked());
    // Picks the other list form after the FBB preset has checked form 1, to see which of the two
    // OK stores.
    QTest::mouseClick(d.optListCommand[0], Qt::LeftButton);
    QTest::mouseClick(d.cmdAutoSetOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(Stored("RBBS"), std::string("FBB"));
    // The four values are joined without separators, so 16, 23, 30 and 48 read as 16233048.
    QCOMPARE(
        Stored("ToFieldColum") + Stored("AtbbsColum") + Stored("CallColum") + Stored("TitleColum"),
        std::string("16233048"));
    // Still 1 although form 0 was clicked last: for FBB the preset form wins over the click.
    QCOMPARE(Stored("ListCommand"), std::string("1"));
  }

  // The start number says what it means, and warns while the list would start below the
  // BBS's lowest number (when a run has learnt it). Typed as the user types: keys to the
  // focused box.
  void listNumberSaysWhatItMeans() {
    vxq::test::TestEnv env;
    vxq::ui::frmAutoConfig d;
    QVERIFY(d.lblListNum->text().contains(QString::fromUtf8("次の運用はこの次の番号から")));
    // The list starts one above the typed number. With 101 as the lowest, 99 would start at 100
    // and warns, while 100 starts at 101 and does not.
    d.KnowBbsLowest(101);
    // isVisible() is false for every child of a window that is not shown, and focusWidget() needs
    // an active window, so both steps come before the loop.
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const struct {
      const char* typed;
      bool warned;  // the list would start below 101
    } cases[] = {{"0", true}, {"99", true}, {"100", false}, {"250", false}, {"", false}};
    for (const auto& c : cases) {
      d.txtListNum->setFocus();
      // Select all and delete first, or each case would be typed onto the number left by the one
      // before. The last case types nothing and so tests the empty box.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
      QTest::keyClicks(QApplication::focusWidget(), c.typed);
      QCOMPARE(d.lblListNumLow->isVisible(), c.warned);
      if (c.warned) QVERIFY(d.lblListNumLow->text().contains("101"));
    }
    // Unknown (0): never a warning.
    d.KnowBbsLowest(0);
    // The last case left the box empty, so it now holds 0, the same entry that warned while 101
    // was known.
    QTest::keyClicks(QApplication::focusWidget(), "0");
    QVERIFY(!d.lblListNumLow->isVisible());
    // In English, what it means in English.
    vxq::AppState().LanguageEnglish = 1;
    vxq::ui::frmAutoConfig en;
    // The language is needed only during construction; the texts checked below keep the English
    // set there.
    vxq::AppState().LanguageEnglish = 0;
    QVERIFY(en.lblListNum->text().startsWith("The last number you already have"));
    QCOMPARE(en.windowTitle(), QString("Auto Pilot Setup"));
  }

  void otherKeepsTypedColumnsAndTheChosenForm() {
    vxq::test::TestEnv env;
    vxq::ui::frmAutoConfig d;
    d.cboRBBS->setCurrentIndex(d.cboRBBS->findText("MSYS"));
    d.cboRBBS->setCurrentIndex(d.cboRBBS->findText("Other"));
    QCOMPARE(Columns(d), QString("16 30 23 44"));  // "Other" changes nothing
    d.txtToCol->clear();
    QTest::keyClicks(d.txtToCol, "12");
    // Unlike with FBB, a click on the list form counts here and is what OK stores.
    QTest::mouseClick(d.optListCommand[1], Qt::LeftButton);
    QTest::mouseClick(d.cmdAutoSetOK, Qt::LeftButton);
    QCOMPARE(Stored("ToFieldColum"), std::string("12"));
    QCOMPARE(Stored("ListCommand"), std::string("1"));
  }

  void storedColumnsOverrideThePresetAndCancelWritesNothing() {
    vxq::test::TestEnv env;
    // Naming std::pair in the first entry lets the compiler deduce the element type for the plain
    // braces after it.
    for (auto [key, value] : {std::pair{"RBBS", "FOS"},
                              {"ToFieldColum", "30"},
                              {"AtbbsColum", "37"},
                              {"CallColum", "23"},
                              {"TitleColum", "51"}})
      vxq::WritePrivateProfileString("AutoPilot", key, value, env.SettingsPath());
    // Taken after the keys are written and before the dialog exists, so the comparison at the end
    // covers the whole file, not just the keys set here.
    const std::string before = env.Read("VXQNEWS.INI");
    vxq::ui::frmAutoConfig d;
    QCOMPARE(d.cboRBBS->currentText(), QString("FOS"));
    QCOMPARE(Columns(d), QString("30 37 23 51"));
    d.cboRBBS->setCurrentIndex(0);
    QTest::mouseClick(d.cmdAutoSetCan, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(env.Read("VXQNEWS.INI"), before);
  }

  void unknownStoredKindShowsOther() {
    vxq::test::TestEnv env;
    vxq::WritePrivateProfileString("AutoPilot", "RBBS", "JNOS", env.SettingsPath());
    vxq::ui::frmAutoConfig d;
    QCOMPARE(d.cboRBBS->currentText(), QString("Other"));
    // No column keys are stored here, so these are the columns shown when only an unlisted kind is
    // known.
    QCOMPARE(Columns(d), QString("17 31 24 48"));
  }

  void optionsWriteTheirKeys() {
    vxq::test::TestEnv env;
    vxq::ui::frmAutoOptionSet d;
    QVERIFY(d.chkMailKill->isChecked());
    QVERIFY(!d.chkSysopMode->isChecked());
    QCOMPARE(d.txtTimeLimit->text(), QString("-1"));
    // The two boxes turned opposite ways: each key follows its own box.
    QTest::keyClick(d.chkSysopMode, Qt::Key_Space);
    QTest::keyClick(d.chkMailKill, Qt::Key_Space);
    // Selecting the text makes the typed 30 replace the -1 instead of being added to it.
    d.txtTimeLimit->selectAll();
    QTest::keyClicks(d.txtTimeLimit, "30");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(Stored("TimeLimit"), std::string("30"));
    QCOMPARE(Stored("SysopMode"), std::string("YES"));
    QCOMPARE(Stored("MailKill"), std::string("NO"));
    // OK changes the file only; the settings already loaded in memory keep their old value.
    QCOMPARE(vxq::AppSettings().TimeLimit, -1);
  }
};

QTEST_MAIN(AutoConfigDialogTest)
#include "auto_config_dialog_test.moc"

// The download settings dialog and its rule dialog driven through their controls.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "autopilot/download_rules.h"
#include "autopilot/ui/frm_down_set.h"
#include "autopilot/ui/frm_down_set1.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/test_env.h"

namespace {

using vxq::DownloadRule;

// item() returns null for a cell that does not exist, so the tests compare rowCount() first; a
// failed QCOMPARE leaves the test before the cell is read. Column 1 holds the receive word, 4 the
// call and 5 the title.
QString Cell(const vxq::ui::frmDownSet& d, int row, int column) {
  return d.grdDownLoad->item(row, column)->text();
}

}  // namespace

class DownloadDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest pairs this with the test of the same name by the _data suffix and runs that test once
  // per row. The words are, in order, the cell for receive, the cell for reject and the heading of
  // column 1.
  void gridShowsTheFileInEitherLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Japanese") << 0
                              << QStringList{QString::fromUtf8("する"), QString::fromUtf8("拒否"),
                                             QString::fromUtf8("受信")};
    QTest::newRow("English") << 1 << QStringList{"Yes", "No", "Rcv"};
  }
  void gridShowsTheFileInEitherLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, words);
    vxq::test::TestEnv env;
    vxq::AppState().LanguageEnglish = language;
    std::string rules = "@,ALL,*,*,*\r\n?,QST,JPN,JA1*,Sale\r\n";
    // Together with the two rules above this makes 202, more than the grid shows, so the rows past
    // its end are tested too.
    for (int i = 0; i < 200; ++i) rules += "@,R" + std::to_string(i) + ",*,*,*\r\n";
    env.Write(vxq::kDownloadRuleFile, rules);
    vxq::ui::frmDownSet d;
    QCOMPARE(d.grdDownLoad->rowCount(), vxq::kDownloadRulesShown);
    QCOMPARE(d.grdDownLoad->horizontalHeaderItem(1)->text(), words[2]);
    QCOMPARE(Cell(d, 0, 1), words[0]);
    QCOMPARE(Cell(d, 1, 1), words[1]);  // any flag but "@" rejects
    QCOMPARE(Cell(d, 1, 5), QString("Sale"));
    // Nothing selected: Change and Delete do nothing.
    QVERIFY(!d.cmdChange->isEnabled());
    QVERIFY(!d.cmdDelete->isEnabled());
    // OK writes "@" for the receive word of the language, "!" for the rest.
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // The second rule came in with "?" and goes out with "!": the flag is rebuilt from the word in
    // the grid, not copied from the file.
    QVERIFY(env.Read(vxq::kDownloadRuleFile).starts_with("@,ALL,*,*,*\r\n!,QST,JPN,JA1*,Sale\r\n"));
    // The rules the grid could not show are kept; no more can be added to a full grid.
    QCOMPARE(vxq::ParseDownloadRules(env.Read(vxq::kDownloadRuleFile), 1000).size(), size_t(202));
    QVERIFY(!d.cmdAdd->isEnabled());
  }

  void sizeLimitShownAndWritten() {
    vxq::test::TestEnv env;
    {
      vxq::ui::frmDownSet d;
      QCOMPARE(d.txtMaxKB->text(), QString());  // no limit
      // The x is dropped by the box, leaving 50.
      QTest::keyClicks(d.txtMaxKB, "50x");      // digits only
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }
    QVERIFY(env.Read("VXQNEWS.INI").find("DownloadMaxKB=50") != std::string::npos);
    // A second dialog has to get the 50 from what the first one stored.
    vxq::ui::frmDownSet d;
    QCOMPARE(d.txtMaxKB->text(), QString("50"));
    d.txtMaxKB->clear();
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // An empty box is written as 0, the value for no limit. The search cannot match the earlier
    // entry, since "=50" does not contain "=0".
    QVERIFY(env.Read("VXQNEWS.INI").find("DownloadMaxKB=0") != std::string::npos);
  }

  void addChangeDeleteThenOk() {
    vxq::test::TestEnv env;
    vxq::AppState().LanguageEnglish = 1;
    vxq::ui::frmDownSet d;
    QCOMPARE(d.grdDownLoad->rowCount(), 0);
    // One answer for each click that opens the rule dialog, in order: two rules to add, then
    // nullopt for a cancelled change.
    std::vector<std::optional<DownloadRule>> answers = {DownloadRule{true, "ALL", "*", "*", "*"},
                                                        DownloadRule{false, "ALL", "*", "JA*", "*"},
                                                        std::nullopt};
    std::vector<int> asked;
    // Stands in for the rule dialog, so no modal window blocks the test. It gets -1 for a new rule
    // or the row being changed. Each call uses up one answer, and front() on an empty vector is
    // undefined, so a further Add or Change click needs a further answer.
    d.editRule = [&](const std::vector<DownloadRule>&, int changed) {
      asked.push_back(changed);
      auto a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    QCOMPARE(d.grdDownLoad->rowCount(), 2);
    QCOMPARE(Cell(d, 1, 1), QString("No"));
    d.grdDownLoad->selectRow(0);
    QTest::mouseClick(d.cmdChange, Qt::LeftButton);  // cancelled: nothing changes
    QCOMPARE(asked, (std::vector<int>{-1, -1, 0}));
    // Row 0 is still selected after the cancelled change, so the ALL rule that receives goes and
    // the rejecting one moves up into its place.
    QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QCOMPARE(d.grdDownLoad->rowCount(), 1);
    QCOMPARE(Cell(d, 0, 4), QString("JA*"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(env.Read(vxq::kDownloadRuleFile), std::string("!,ALL,*,JA*,*\r\n"));
  }

  void deletingTheOnlyRuleRemovesTheFileAndCancelWritesNothing() {
    vxq::test::TestEnv env;
    env.Write(vxq::kDownloadRuleFile, "@,ALL,*,*,*\r\n");
    {
      vxq::ui::frmDownSet d;
      d.grdDownLoad->selectRow(0);
      QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
      QCOMPARE(d.grdDownLoad->rowCount(), 0);
      QVERIFY(!d.cmdDelete->isEnabled());
      QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      // The deletion lived only in the grid; without OK the file stays, and the next dialog finds
      // the rule in it again.
      QVERIFY(env.Exists(vxq::kDownloadRuleFile));
    }
    vxq::ui::frmDownSet d;
    d.grdDownLoad->selectRow(0);
    QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // An empty grid removes the file instead of leaving an empty one.
    QVERIFY(!env.Exists(vxq::kDownloadRuleFile));
  }

  void ruleDialogStoresPatternsAndRefusesDuplicates() {
    vxq::test::TestEnv env;
    const std::vector<DownloadRule> rows = {{true, "ALL", "*", "*", "*"}};
    // -1 opens the dialog for a new rule; an index into rows, as in the second half, opens it to
    // change that rule.
    vxq::ui::frmDownSet1 add(rows, -1);
    QCOMPARE(add.windowTitle(), QString::fromUtf8("ダウンロード設定［追加］"));
    QVERIFY(add.optReceive->isChecked());
    // With the other patterns left alone, "all" is judged as ALL,*,*,* and so collides with the
    // existing row, despite the lower case.
    QTest::keyClicks(add.txtToField, "all");
    QTest::mouseClick(add.cmdOK, Qt::LeftButton);
    // A dialog that was never closed has result 0, the same as a rejected one, so the message box
    // is checked as well.
    QCOMPARE(add.result(), 0);  // still open
    QCOMPARE(env.ui.boxes.size(), size_t(1));
    QCOMPARE(env.ui.boxes[0].text, vxq::ToSjis("追加した項目は設定済みです"));
    QTest::mouseClick(add.optReject, Qt::LeftButton);
    QCOMPARE(add.txtCall->text(), QString("*"));  // the boxes show what was judged
    // The box now holds "*", and typing without clearing would keep it in the pattern.
    add.txtCall->clear();
    add.txtTitle->clear();
    QTest::keyClicks(add.txtCall, "ja1*");
    QTest::keyClicks(add.txtTitle, "Sale*");
    QTest::mouseClick(add.cmdOK, Qt::LeftButton);
    QCOMPARE(add.result(), int(QDialog::Accepted));
    // The call is stored in capitals while the title keeps its case: ja1* becomes JA1*, Sale*
    // stays.
    QCOMPARE(vxq::FormatDownloadRules({add.Rule()}), std::string("!,ALL,*,JA1*,Sale*\r\n"));

    // Changing a rule into itself meets itself in the test.
    vxq::AppState().LanguageEnglish = 1;
    vxq::ui::frmDownSet1 change(rows, 0);
    QCOMPARE(change.windowTitle(), QString("Down Load Set [Change]"));
    QCOMPARE(change.txtToField->text(), QString("ALL"));
    QTest::mouseClick(change.cmdOK, Qt::LeftButton);
    // The box from the first half is still in the list, so the newest one is read with back().
    QCOMPARE(env.ui.boxes.back().text, std::string("Change item has been set."));
    QCOMPARE(change.result(), 0);
  }
};

// Supplies main() with a QApplication, which the widgets need before any of them is built.
QTEST_MAIN(DownloadDialogsTest)
#include "download_dialogs_test.moc"

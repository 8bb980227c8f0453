// Every dialog whose OK writes a file, on a full disk: OK says which file and why, the dialog
// stays open with the user's edits, the file is as it was; once there is room, the same OK
// writes the edits.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

#include "autopilot/connect_script.h"
#include "autopilot/download_rules.h"
#include "autopilot/list_receive.h"
#include "autopilot/ui/frm_auto_config.h"
#include "autopilot/ui/frm_auto_option_set.h"
#include "autopilot/ui/frm_down_set.h"
#include "autopilot/ui/frm_fwd_config.h"
#include "autopilot/ui/frm_list_next.h"
#include "autopilot/ui/frm_timer_set.h"
#include "compose/ui/frm_program_set.h"
#include "config/list_menu.h"
#include "config/ui/frm_menu_set.h"
#include "config/ui/frm_setup.h"
#include "config/ui/frm_time_kill.h"
#include "config/ui/frm_user_dir.h"
#include "core/sjis.h"
#include "core/state.h"
#include "exchange/archive_table.h"
#include "exchange/ui/frm_djl_set_up.h"
#include "exchange/ui/frm_server_set.h"
#include "exchange/ui/frm_spool_setup.h"
#include "support/file_size_limit.h"
#include "support/test_env.h"

namespace {

using vxq::test::TestEnv;

// One dialog: the file its OK writes, how it opens with an edit made, what of the edit it
// shows, and its OK button.
struct Case {
  const char* name;
  // Used twice: as the path read before and after OK, and as the text the error message must
  // contain.
  const char* file;  // in the test's folder
  // Runs inside the test loop, after the loop has written the starting files.
  std::function<std::unique_ptr<QDialog>()> openAndEdit;
  // Sampled once before the failed OK and once after; equal strings mean the edit survived.
  std::function<QString(QDialog&)> shown;
  // Object name handed to findChild, so it must match the button's spelling exactly: cmdOK and
  // cmdOk are different names.
  const char* ok = "cmdOK";
};

// Unchecked cast: D must be the type that the same case's openAndEdit builds.
template <typename D>
D& As(QDialog& d) {
  return static_cast<D&>(d);
}

// Finds the line edit by object name and dereferences it at once, so a name without a matching
// QLineEdit crashes here instead of failing a check.
QString Box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name)->text(); }

// Makes an opener for dialogs whose whole edit is one text box. The lambda keeps the two bare
// pointers and runs later, so pass string literals or other text that outlives the case.
template <typename D>
std::function<std::unique_ptr<QDialog>()> Typed(const char* box, const char* text) {
  return [box, text] {
    auto d = std::make_unique<D>();
    // The template keyword is needed because the type of d depends on D; without it the < would
    // parse as less-than.
    d->template findChild<QLineEdit*>(box)->setText(text);
    return d;
  };
}

std::function<QString(QDialog&)> BoxShown(const char* box) {
  return [box](QDialog& d) { return Box(d, box); };
}

// Only describes the cases: no dialog exists until the loop calls openAndEdit, which lets each one
// start from that case's own files and environment.
std::vector<Case> Cases() {
  using namespace vxq::ui;
  return {
      {"setup", "VXQNEWS.INI", Typed<frmSetup>("txtMyCall", "JA1XYZ"), BoxShown("txtMyCall"),
       "cmdOK0"},
      {"user-file directory", "VXQNEWS.INI", Typed<frmUserDir>("txtUserDir", "/srv/vxq"),
       BoxShown("txtUserDir")},
      {"delete old messages", "VXQNEWS.INI", Typed<frmTimeKill>("txtTimeKill", "30"),
       BoxShown("txtTimeKill")},
      {"AutoPilot settings", "VXQNEWS.INI", Typed<frmAutoConfig>("txtListNum", "1234"),
       BoxShown("txtListNum"), "cmdAutoSetOK"},
      {"AutoPilot options", "VXQNEWS.INI", Typed<frmAutoOptionSet>("txtTimeLimit", "30"),
       BoxShown("txtTimeLimit")},
      {"timer", "VXQNEWS.INI", Typed<frmTimerSet>("txtMinutes", "15"), BoxShown("txtMinutes"),
       "cmdOk"},
      {"HTML editor", "VXQNEWS.INI",
       [] {
         // Typed cannot serve here, as it default-constructs the dialog and this one needs a kind.
         // The edit goes in through the member txtPath and is read back by the object name
         // txtHTMLEditor.
         auto d = std::make_unique<frmProgramSet>(vxq::ui::ProgramKind::HtmlEditor);
         d->txtPath->setText("/usr/bin/bluefish");
         return d;
       },
       BoxShown("txtHTMLEditor"), "Command1"},
      {"DJL directories", "VXQNEWS.INI", Typed<frmDJLSetUp>("txtDjlDir", "/srv/djl"),
       BoxShown("txtDjlDir")},
      {"spool", "VXQNEWS.INI", Typed<frmSpoolSetup>("txtSpoolDir", "/srv/spool"),
       BoxShown("txtSpoolDir")},
      {"archive", vxq::kServerFileName,
       [] {
         auto d = std::make_unique<frmServerSet>();
         d->chkServer->setChecked(true);
         // Picks the row before the click, so that the delete has a current row to act on.
         d->lstServer->setCurrentRow(0);
         QTest::mouseClick(d->cmdDelete, Qt::LeftButton);
         return d;
       },
       [](QDialog& d) {
         const auto& s = As<frmServerSet>(d);
         // Joins both edits in one string, so losing either the tick or the deletion changes it.
         return QString("%1 %2").arg(s.chkServer->isChecked()).arg(s.lstServer->count());
       }},
      {"list menu", vxq::kListMenuFile,
       [] {
         // Sets the in-memory menu to the same single row the loop writes to the file, so rows
         // left by other code cannot alter the count.
         vxq::ListMenu() = {{"Old", "ALL", "*", "*"}};
         auto d = std::make_unique<frmMenuSet>();
         d->cboLabel->lineEdit()->setText("Mine");
         d->txtToField->setText("JA1XYZ");
         d->txtAtbbs->setText("*");
         d->txtCall->setText("*");
         QTest::mouseClick(d->cmdAdd, Qt::LeftButton);
         return d;
       },
       [](QDialog& d) { return QString::number(As<frmMenuSet>(d).cboLabel->count()); }},
      {"download rules", vxq::kDownloadRuleFile,
       [] {
         auto d = std::make_unique<frmDownSet>();
         // Must be set before the click below: it answers with a finished rule at once, with
         // nobody there to fill one in.
         d->editRule = [](const std::vector<vxq::DownloadRule>&, int) {
           return std::optional<vxq::DownloadRule>(vxq::DownloadRule{true, "QST", "*", "*", "*"});
         };
         QTest::mouseClick(d->cmdAdd, Qt::LeftButton);
         return d;
       },
       [](QDialog& d) { return QString::number(As<frmDownSet>(d).grdDownLoad->rowCount()); }},
      {"read next", vxq::kReadNextFile,
       [] {
         auto d = std::make_unique<frmListNext>();
         // Puts the row straight into the list widget, in the same shape as the "  101 A" line the
         // loop writes.
         d->lstNextRead2->addItem("  102 B");
         return d;
       },
       [](QDialog& d) { return QString::number(As<frmListNext>(d).lstNextRead2->count()); }},
      {"connect script", vxq::kConnectScriptName, Typed<frmFWDConfig>("txtConnect1_0", "C JA1BBS"),
       BoxShown("txtConnect1_0")},
  };
}

}  // namespace

class UnwritableDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // Takes each case through a failing OK and then a working one on the same dialog. The QVERIFY2
  // and QCOMPARE macros return on failure, so the first bad case ends the loop and later ones do
  // not run.
  void okOnAFullDiskKeepsTheEditsAndSaysWhy() {
    for (const Case& c : Cases()) {
      // Built anew for each case, so files and recorded message boxes do not carry over; the check
      // for exactly one box relies on this.
      TestEnv env;
      env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1ABC\r\n");
      env.Write(vxq::kServerFileName, "ARCHIVE.TXT\r\nALL,*,*\r\nQST.TXT\r\nQST,*,*\r\n");
      env.Write(vxq::kListMenuFile, "Old,ALL,*,*\r\n");
      env.Write(vxq::kDownloadRuleFile, "@,ALL,*,*,*\r\n");
      env.Write(vxq::kReadNextFile, "  101 A\r\n");
      env.Write(vxq::kConnectScriptName, "S\r\nC JA1OLD\r\n");
      // Read before the dialog opens, so a write made while opening or editing would also show up
      // as a difference.
      const std::string before = env.Read(c.file);
      std::unique_ptr<QDialog> d = c.openAndEdit();
      const QString edited = c.shown(*d);
      QPushButton* ok = d->findChild<QPushButton*>(c.ok);
      QVERIFY2(ok, c.name);
      {
        // Stands in for the full disk, which is why the expected reason is EFBIG and not ENOSPC.
        // The braces end the limit before the second click, which has to succeed.
        const vxq::test::FileSizeLimit full(1);
        QTest::mouseClick(ok, Qt::LeftButton);
      }
      // A QDialog's result starts as Rejected, so this fails only if the click accepted the
      // dialog.
      QVERIFY2(d->result() != QDialog::Accepted, c.name);
      QCOMPARE(c.shown(*d), edited);
      // Compares the whole content, so a file cut short or emptied by the failed write is caught
      // too.
      QVERIFY2(env.Read(c.file) == before, c.name);
      QVERIFY2(env.ui.boxes.size() == 1, c.name);
      const std::string said = env.ui.boxes.back().text;
      QVERIFY2(said.find(c.file) != std::string::npos, said.c_str());
      // The Japanese part is converted to Shift-JIS to match the bytes of the recorded text.
      // Searching for phrase and reason as one string also checks that the reason directly
      // follows.
      QVERIFY2(
          said.find(vxq::ToSjis(" を書き込めません: ") + std::strerror(EFBIG)) != std::string::npos,
          c.name);

      // With room again the same OK takes the edits.
      env.ui.boxes.clear();
      QTest::mouseClick(ok, Qt::LeftButton);
      QVERIFY2(d->result() == QDialog::Accepted, c.name);
      // Shows that the file changed, not what was written into it.
      QVERIFY2(env.Read(c.file) != before, c.name);
    }
  }

  // One dialog is enough here, since only the wording differs. The entire message is compared,
  // with the full settings path, for example "Cannot write <path>: File too large".
  void theMessageIsInEnglishToo() {
    TestEnv env;
    // Set before the dialog is built, so its construction and the failed OK both see the English
    // setting.
    vxq::AppState().LanguageEnglish = 1;
    vxq::ui::frmUserDir d;
    d.txtUserDir->setText("/srv/vxq");
    {
      const vxq::test::FileSizeLimit full(1);
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }
    QCOMPARE(env.ui.boxes.size(), size_t(1));
    QCOMPARE(env.ui.boxes.back().text,
             "Cannot write " + env.SettingsPath() + ": " + std::strerror(EFBIG));
  }
};

// Supplies a main with a QApplication, which widgets need before they can be created.
QTEST_MAIN(UnwritableDialogsTest)
#include "unwritable_dialogs_test.moc"

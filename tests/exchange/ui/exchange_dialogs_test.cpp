// The archive, DJL-MB and spool dialogs driven through their controls.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "config/profile.h"
#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "exchange/ui/frm_djl_set_up.h"
#include "exchange/ui/frm_server_set.h"
#include "exchange/ui/frm_server_set1.h"
#include "exchange/ui/frm_spool_setup.h"
#include "support/test_env.h"

namespace {

std::string Stored(const char* section, const char* key) {
  return vxq::ProfileString(section, key, "<none>", 200, vxq::AppState().SettingsPath);
}

// Replaces the text of a box. keyClicks alone would add to what the dialog had filled in.
void Type(QLineEdit* box, const QString& text) {
  box->clear();
  QTest::keyClicks(box, text);
}

// Joins the three boxes in the order of a pattern line in SERVER.VXQ, so the result can be
// compared with the file's text.
QString Patterns(const vxq::ui::frmServerSet& d) {
  return d.txtToField->text() + "," + d.txtAtbbs->text() + "," + d.txtCall->text();
}

}  // namespace

// Each slot sets up its TestEnv, files and settings before it builds the dialog, which takes its
// starting values from them. OK is then checked in the settings file and in AppSettings, as both
// have to agree for the running program.
class ExchangeDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void archiveTableSelectChangeDeleteOk() {
    vxq::test::TestEnv env;
    env.Write("SERVER.VXQ", "/arc/All.txt\r\nALL,*,*\r\n/arc/qst.txt\r\nQST,JPN,JA1*\r\n");
    // Set before the dialog exists, so the box starts unchecked and the Space key further down
    // turns it on.
    vxq::AppSettings().ServerEnable = "OFF";
    vxq::ui::frmServerSet d;
    QVERIFY(!d.chkServer->isChecked());
    QCOMPARE(d.lstServer->count(), 2);
    QCOMPARE(d.lstServer->currentRow(), 0);
    QCOMPARE(Patterns(d), QString("ALL,*,*"));
    d.lstServer->setCurrentRow(1);
    QCOMPARE(Patterns(d), QString("QST,JPN,JA1*"));
    Type(d.txtCall, "ja2*");
    // Change works on the dialog's own table and puts the pattern into upper case; the file is not
    // written before OK.
    QTest::mouseClick(d.cmdChange, Qt::LeftButton);
    QCOMPARE(d.Table()[1].fromPattern, std::string("JA2*"));
    // Removes the entry just changed, as row 1 is still the current one. Only "/arc/All.txt" is
    // left, and it is not selected automatically.
    QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QCOMPARE(d.lstServer->count(), 1);
    // No selection now: Change and Delete do nothing; with one entry Delete never does.
    QVERIFY(!d.cmdChange->isEnabled());
    d.lstServer->setCurrentRow(0);
    QVERIFY(d.cmdChange->isEnabled());
    QVERIFY(!d.cmdDelete->isEnabled());
    // A click on a disabled button does nothing, so the last entry stays.
    QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QCOMPARE(d.lstServer->count(), 1);
    QTest::keyClick(d.chkServer, Qt::Key_Space);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(env.Read("SERVER.VXQ"), std::string("/arc/All.txt\r\nALL,*,*\r\n"));
    QCOMPARE(Stored("Server", "Enable"), std::string("ON"));
    QCOMPARE(vxq::AppSettings().ServerEnable, std::string("ON"));
  }

  void archiveCancelWritesNothing() {
    vxq::test::TestEnv env;
    env.Write("SERVER.VXQ", "/arc/a.txt\r\nALL,*,*\r\n");
    vxq::ui::frmServerSet d;
    // Gives the dialog an unsaved change, without which Cancel would have nothing to discard.
    QTest::keyClick(d.chkServer, Qt::Key_Space);
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    // The settings file comes into being with the first save, so its absence shows that nothing
    // was written.
    QVERIFY(!env.Exists("VXQNEWS.INI"));
    QCOMPARE(env.Read("SERVER.VXQ"), std::string("/arc/a.txt\r\nALL,*,*\r\n"));
  }

  void archiveAddChecksItsFields_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");  // caption, unset, duplicate
    QTest::newRow("Japanese") << 0
                              << QStringList{QString::fromUtf8("アーカイブ設定追加"),
                                             QString::fromUtf8("未設定項目があります"),
                                             QString::fromUtf8("追加した項目は設定済みです")};
    QTest::newRow("English") << 1
                             << QStringList{"Add Archive Set", "There is as unset item.",
                                            "Add item has been set."};
  }
  void archiveAddChecksItsFields() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    vxq::test::TestEnv env;
    vxq::AppState().LanguageEnglish = language;
    const std::vector<vxq::ArchiveEntry> table = {{"/arc/all.txt", "ALL", "*", "*"}};
    vxq::ui::frmServerSet1 d(table);
    QCOMPARE(d.windowTitle(), texts[0]);
    // The sender box is left alone, so the first OK meets the test for unset items. Once "*" is
    // typed there, the entry equals the one in the table and the second OK meets the duplicate
    // test.
    Type(d.txtOutFile, "/arc/all.txt");
    Type(d.txtToField, "all");
    Type(d.txtAtbbs, "*");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // The boxes hold Shift-JIS text, which has to become UTF-8 before it can be compared with a
    // QString.
    QCOMPARE(QString::fromStdString(vxq::ToUtf8(env.ui.boxes.back().text)), texts[1]);
    Type(d.txtCall, "*");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(vxq::ToUtf8(env.ui.boxes.back().text)), texts[2]);
    QCOMPARE(d.result(), 0);
    // A new path and a new sender pattern make the entry unique. The path keeps its mixed case,
    // while the patterns come back as "ALL" and "JA*".
    Type(d.txtOutFile, "/arc/All-JA.txt");
    Type(d.txtCall, "ja*");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.Entry(), (vxq::ArchiveEntry{"/arc/All-JA.txt", "ALL", "*", "JA*"}));
  }

  void archiveAddFromTheSettingsDialogAppends() {
    vxq::test::TestEnv env;
    vxq::ui::frmServerSet d;
    QCOMPARE(d.lstServer->count(), 0);
    // The click on Add returns only when the modal dialog closes, so whatever fills that dialog
    // must be queued beforehand. The timer fires inside the modal dialog's own event loop; placed
    // after the click, it would not be reached.
    QTimer::singleShot(0, [] {
      auto* add = qobject_cast<vxq::ui::frmServerSet1*>(QApplication::activeModalWidget());
      QVERIFY(add);
      // The first element names std::pair, which gives the braced pairs after it their type.
      for (auto [box, text] : {std::pair{add->txtOutFile, "/arc/x.txt"},
                               {add->txtToField, "ALL"},
                               {add->txtAtbbs, "*"},
                               {add->txtCall, "*"}})
        Type(box, text);
      QTest::mouseClick(add->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    QCOMPARE(d.lstServer->count(), 1);
    QCOMPARE(d.lstServer->item(0)->text(), QString("/arc/x.txt"));
  }

  void djlDirectoriesKeepTheirCase() {
    vxq::test::TestEnv env;
    vxq::AppSettings().djldir = "/srv/djl";
    vxq::AppSettings().djlspool = "/srv/djl/up";
    {
      // Opened and cancelled first, to show that merely looking at the directories saves nothing.
      vxq::ui::frmDJLSetUp d;
      QCOMPARE(d.txtDjlDir->text(), QString("/srv/djl"));
      QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      QVERIFY(!env.Exists("VXQNEWS.INI"));
    }
    vxq::ui::frmDJLSetUp d;
    Type(d.txtDjlDir, "/home/ja1xyz/DJL");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(Stored("Option", "djldir"), std::string("/home/ja1xyz/DJL"));
    // OK saves both directories, including the one that was not touched.
    QCOMPARE(Stored("Option", "djlspool"), std::string("/srv/djl/up"));
    QCOMPARE(vxq::AppSettings().djldir, std::string("/home/ja1xyz/DJL"));
  }

  void spoolDirectoryRefusedWhereTheProgramKeepsItsFiles() {
    vxq::test::TestEnv env;
    vxq::AppSettings().spooldir = env.Path("spool");
    vxq::AppSettings().spoolup = 0;
    vxq::ui::frmSpoolSetup d;
    QVERIFY(!d.chkSpoolUp->isChecked());
    // The program folder is given with a slash at its end and must still be recognised, so a plain
    // comparison of the two texts would not do.
    for (const std::string& own : {vxq::AppSettings().MsgDir, vxq::AppState().ProgramDir + "/"}) {
      Type(d.txtSpoolDir, QString::fromStdString(own));
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
      // Refusal leaves the dialog open, so the same one can be given the next folder and at last a
      // good one.
      QCOMPARE(d.result(), 0);
      QCOMPARE(env.ui.boxes.back().text,
               vxq::ToSjis("自動アップロードディレクトリがVXQ-NEWSのカレントディレクトリまたは"
                           "メッセージ格納ディレクトリと重複しています。"));
    }
    QVERIFY(!env.Exists("VXQNEWS.INI"));
    // The test does not create this folder: a directory that does not exist yet is accepted, and
    // its space and capitals reach the settings unchanged.
    Type(d.txtSpoolDir, QString::fromStdString(env.Path("Spool In")));
    // Turns the box on, which is stored as -1; 0 is the unchecked state the dialog started from.
    QTest::keyClick(d.chkSpoolUp, Qt::Key_Space);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(Stored("Option", "spooldir"), env.Path("Spool In"));
    QCOMPARE(Stored("Option", "spoolup"), std::string("-1"));
    QCOMPARE(vxq::AppSettings().spoolup, -1);
  }
};

QTEST_MAIN(ExchangeDialogsTest)
#include "exchange_dialogs_test.moc"

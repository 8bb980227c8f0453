// The delete-old-messages, list menu and user-file directory dialogs, and what the main window
// does after them.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "config/list_menu.h"
#include "config/profile.h"
#include "config/ui/frm_menu_set.h"
#include "config/ui/frm_time_kill.h"
#include "config/ui/frm_user_dir.h"
#include "core/sjis.h"
#include "store/message_table.h"
#include "ui/main/message_list.h"
#include "ui/main_window_support.h"

namespace {

using namespace vxq::test;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::string Config(const char* key) {
  return vxq::ProfileString("Config", key, "<none>", 80, vxq::AppState().SettingsPath);
}

// The text goes in as key events, as a user's typing would, after the old content is cleared.
// Empty text therefore just empties the box.
void Type(QLineEdit* box, const QString& text) {
  box->clear();
  QTest::keyClicks(box, text);
}

// The label goes into the line edit inside the editable combo box. An empty argument leaves its
// field blank, which the refusal case below relies on.
void Fill(vxq::ui::frmMenuSet& d, const QString& label, const QString& to, const QString& at,
          const QString& call) {
  Type(d.cboLabel->lineEdit(), label);
  Type(d.txtToField, to);
  Type(d.txtAtbbs, at);
  Type(d.txtCall, call);
}

// Clicks a button of the modal dialog the next command opens.
void ClickInNextDialog(const char* button) {
  // The timer has to be queued before the command that opens the dialog. A modal dialog holds up
  // its caller while it runs its own event loop, and the timer fires inside that loop. The lambda
  // keeps only the pointer, so pass a literal.
  QTimer::singleShot(0, [button] {
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
  });
}

QStringList Items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

}  // namespace

class OptionDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void timeKillRefusesTextAndZeroDeletesNothing() {
    TestEnv env;
    Station(env);
    LoadTable(Entries("1:BF;2:BF"));  // dated 2026-12-20, the test's today
    vxq::WritePrivateProfileString("Config", "DeleteDay", "12", env.SettingsPath());
    vxq::ui::frmTimeKill d;
    QCOMPARE(d.txtTimeKill->text(), QString("12"));
    Type(d.txtTimeKill, "abc");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // Text that is not a number is thrown away, and the dialog waits for another entry.
    QCOMPARE(d.txtTimeKill->text(), QString());
    QCOMPARE(d.result(), 0);  // stays open
    Type(d.txtTimeKill, "0");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Zero is accepted but not stored: the 12 from before stays, while the 30 of the next test is
    // written.
    QCOMPARE(Config("DeleteDay"), std::string("12"));
    QCOMPARE(vxq::Table()[1].Status, std::string("BF"));
  }

  void timeKillFromTheMenuMarksAndRebuildsTheList() {
    TestEnv env;
    Station(env);
    std::vector<vxq::MessageEntry> entries = Entries("1:BF;2:BF");
    // 2026-11-01 is 49 days before the test's today, so a limit of 30 days catches this entry and
    // leaves the other, which is dated today.
    entries[0].Date = "261101";
    LoadTable(entries);
    vxq::ui::frmMain w;
    w.Load();
    w.ListBuild("!K");
    QCOMPARE(w.lstMenu->count(), 2);
    // Queued first, because trigger() does not return until the dialog has closed.
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<vxq::ui::frmTimeKill*>(QApplication::activeModalWidget());
      QVERIFY(d);
      Type(d->txtTimeKill, "30");
      QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QVERIFY(w.Action("mnuTimeKill")->isEnabled());
    w.Action("mnuTimeKill")->trigger();
    QCOMPARE(w.lstMenu->count(), 1);
    QCOMPARE(Config("DeleteDay"), std::string("30"));
    vxq::ui::frmTimeKill again;
    // A new dialog starts from the number stored by the last one.
    QCOMPARE(again.txtTimeKill->text(), QString("30"));
  }

  void listMenuEditsAndRefusals() {
    TestEnv env;
    Station(env);
    vxq::ListMenu() = {{"Net", "ALL", "JPN", "*"}};
    vxq::ui::frmMenuSet d;
    QCOMPARE(d.cboLabel->currentText(), QString("Net"));
    QCOMPARE(d.txtAtbbs->text(), QString("JPN"));
    // The empty third field makes the add fail with a message. The recorded boxes are not cleared
    // in this test, so the later count of 2 also shows that the successful steps in between raised
    // none.
    Fill(d, "dx news", "dx", "", "*");
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    QCOMPARE(env.ui.boxes.size(), size_t(1));
    QCOMPARE(env.ui.boxes.back().text, vxq::ToSjis("すべての項目を入力して下さい"));
    // Only the missing field is typed, since the refusal left the others filled.
    Type(d.txtAtbbs, "ww");
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    QCOMPARE(Items(d.cboLabel), (QStringList{"Net", "dx news"}));
    // The fields are stored in capitals, "dx" and "ww" becoming "DX" and "WW", while the label
    // keeps its case.
    QCOMPARE(vxq::ListMenu()[1].to + vxq::ListMenu()[1].atBbs, std::string("DXWW"));
    // Change the first entry, then delete the last: the boxes are cleared.
    d.cboLabel->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so the
    // test emits it to make the dialog load the entry.
    emit d.cboLabel->activated(0);
    Type(d.txtToField, "qst");
    QTest::mouseClick(d.cmdChange, Qt::LeftButton);
    QCOMPARE(vxq::ListMenu()[0].to, std::string("QST"));
    QCOMPARE(d.cboLabel->currentIndex(), 0);
    d.cboLabel->setCurrentIndex(1);
    emit d.cboLabel->activated(1);
    QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QCOMPARE(Items(d.cboLabel), QStringList{"Net"});
    // Joining the three texts checks in one comparison that all of them are empty.
    QCOMPARE(d.txtToField->text() + d.txtAtbbs->text() + d.txtCall->text(), QString());
    QVERIFY(!d.cmdChange->isEnabled());
    QVERIFY(!d.cmdDelete->isEnabled());
    // A full table refuses the 101st entry.
    while (vxq::ListMenuCount() < vxq::kListMenuMax) vxq::ListMenuAdd({"x", "A", "B", "C"});
    // All four fields are filled, so the refusal can only come from the full table, as its
    // different message confirms.
    Fill(d, "one more", "A", "B", "C");
    QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
    QCOMPARE(env.ui.boxes.size(), size_t(2));
    QCOMPARE(env.ui.boxes.back().text, vxq::ToSjis("これ以上追加できません"));
    QCOMPARE(vxq::ListMenuCount(), vxq::kListMenuMax);
  }

  void listMenuOkRebuildsTheSelectorAndCancelKeepsOnlyTheTable() {
    TestEnv env;
    Station(env);
    // One line holds label, to, at and call, separated by commas, in Shift-JIS.
    env.Write("LISTMENU.TXT", vxq::ToSjis("DX情報,DX,WW,*\r\n"));
    LoadTable(Entries("1:BF"));
    vxq::ui::frmMain w;
    w.Load();
    const QStringList fixed = {U("ユーザー指定"), U("全て表示"), U("JA1XYZ宛メール")};
    const QStringList last = {U("送信保留"), U("ごみ箱")};
    QCOMPARE(Items(w.cboList), fixed + QStringList{U("DX情報")} + last);

    // Cancel: the table keeps the deletion, the file and the selector do not.
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<vxq::ui::frmMenuSet*>(QApplication::activeModalWidget());
      QVERIFY(d);
      QTest::mouseClick(d->cmdDelete, Qt::LeftButton);
      QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    QTest::mouseClick(w.cmdMenuSet, Qt::LeftButton);
    QCOMPARE(vxq::ListMenuCount(), 0);
    QVERIFY(env.Exists("LISTMENU.TXT"));
    // Three fixed entries, the one from the file, and the two last ones.
    QCOMPARE(w.cboList->count(), 6);

    // OK with the table empty: the file goes, the selector has only its fixed entries.
    w.cboList->setCurrentIndex(4);
    ClickInNextDialog("cmdOK");
    QTest::mouseClick(w.cmdMenuSet, Qt::LeftButton);
    QVERIFY(!env.Exists("LISTMENU.TXT"));
    QCOMPARE(Items(w.cboList), fixed + last);
    QCOMPARE(w.cboList->currentIndex(), 0);
  }

  void userDirWritesTheBoxAsTypedAndAsksForARestart() {
    TestEnv env;
    vxq::WritePrivateProfileString("Config", "UserDir", "/old", env.SettingsPath());
    {
      vxq::ui::frmUserDir d;
      // The box opens empty although "/old" is stored; it does not show the current value.
      QCOMPARE(d.txtUserDir->text(), QString());
      QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      QCOMPARE(Config("UserDir"), std::string("/old"));
    }
    vxq::ui::frmUserDir d;
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(Config("UserDir"), std::string());
    QCOMPARE(env.ui.boxes.size(), size_t(1));
    QCOMPARE(env.ui.boxes.back().text,
             vxq::ToSjis("この設定を有効にするにはＶＸＱ－ＮＥＷＳを再起動して下さい。"));
    vxq::ui::frmUserDir mixed;
    QTest::keyClicks(mixed.txtUserDir, "/home/ja1xyz/VXQ Data");
    QTest::mouseClick(mixed.cmdOK, Qt::LeftButton);
    // Capitals and the blank survive unchanged.
    QCOMPARE(Config("UserDir"), std::string("/home/ja1xyz/VXQ Data"));
    QCOMPARE(vxq::AppSettings().UserDirPrefix, env.Dir());  // in use from the next start
  }
};

QTEST_MAIN(OptionDialogsTest)
#include "option_dialogs_test.moc"

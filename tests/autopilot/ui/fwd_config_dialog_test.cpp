// The connection settings dialog: rows filled from CONNECT.VXQ, OK writing the steps up to the
// first empty row, the captions of both languages.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "autopilot/connect_script.h"
#include "autopilot/ui/frm_fwd_config.h"
#include "config/settings.h"
#include "support/test_env.h"

// In the option array each row has two entries: 2 * row is send and 2 * row + 1 is receive. In the
// file each step takes two lines, S or R and then the text.
class FwdConfigDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void okWritesTheRowsUpToTheFirstEmptyOne() {
    vxq::test::TestEnv env;
    vxq::ui::frmFWDConfig dialog;
    dialog.txtConnect1[0]->setText("C JA1BBS");
    dialog.txtConnect1[1]->setText("CONNECTED");
    // Index 3 is the receive option of row 1 (2 * 1 + 1). Row 0 is left on its default, send.
    dialog.Option3D1[3]->setChecked(true);
    // Row 2 stays empty, so writing stops there and this text in row 3 is not reached.
    dialog.txtConnect1[3]->setText("never written");
    dialog.cmdOK->click();
    QCOMPARE(QString::fromStdString(env.Read(vxq::kConnectScriptName)),
             QString("S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n"));
  }

  void opensWithTheStoredSteps() {
    vxq::test::TestEnv env;
    env.Write(vxq::kConnectScriptName, "R\r\nCallsign\r\nS\r\nJA1ABC\r\nR\r\nPassword\r\n");
    vxq::ui::frmFWDConfig dialog;
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("接続設定"));
    QCOMPARE(dialog.cmdCancel->text(), QString::fromUtf8("ｷｬﾝｾﾙ"));
    const char* texts[] = {"Callsign", "JA1ABC", "Password", "", "", "", "", ""};
    for (int row = 0; row < 8; ++row) {
      QCOMPARE(dialog.txtConnect1[row]->text(), QString(texts[row]));
      // Rows 0 and 2 hold the R steps; the rows without a step show send.
      const bool receives = row == 0 || row == 2;
      QCOMPARE(dialog.Option3D1[2 * row + 1]->isChecked(), receives);
      QCOMPARE(dialog.Option3D1[2 * row]->isChecked(), !receives);
    }
    dialog.cmdCancel->click();
    QCOMPARE(env.Read(vxq::kConnectScriptName),
             std::string("R\r\nCallsign\r\nS\r\nJA1ABC\r\nR\r\nPassword\r\n"));
  }

  void englishCaptions() {
    vxq::test::TestEnv env;
    // Set before the dialog is built, since the captions are expected right after construction.
    vxq::AppSettings().Language = 1;
    vxq::ui::frmFWDConfig dialog;
    QCOMPARE(dialog.windowTitle(), QString("Connect Setting"));
    QCOMPARE(dialog.cmdCancel->text(), QString("Cancel"));
  }
};

QTEST_MAIN(FwdConfigDialogTest)
#include "fwd_config_dialog_test.moc"

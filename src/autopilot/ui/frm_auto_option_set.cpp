/*
 * Builds the AutoPilot options dialog, loads the stored options into it and saves them on OK. It
 * works directly on the stored options and hands nothing back to the dialog that opened it, so a
 * caller needs no more than exec().
 */
#include "autopilot/ui/frm_auto_option_set.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "autopilot/auto_config.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

frmAutoOptionSet::frmAutoOptionSet(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAutoOptionSet");
  setModal(true);
  setWindowTitle(UiText("オートパイロット設定（オプション）", "Auto Pilot Options"));
  chkSysopMode =
      NamedCheck(this, "chkSysopMode", UiText("ＳＹＳＯＰモードを使う", "Use the sysop mode"));
  chkMailKill = NamedCheck(this, "chkMailKill",
                           UiText("メール読み取り後削除する", "Delete mail on the BBS once read"));
  auto* fraTime = new QGroupBox(UiText("タイムアウト設定", "Time Limit (min)"), this);
  fraTime->setObjectName("fraTimeLimit");
  txtTimeLimit = NamedEdit(fraTime, "txtTimeLimit");
  auto* timeLayout = new QVBoxLayout(fraTime);
  timeLayout->addWidget(txtTimeLimit);
  timeLayout->addWidget(new QLabel(
      UiText("タイムアウト設定しない場合は-1を入力して下さい", "-1: no time limit"), fraTime));
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chkSysopMode);
  layout->addWidget(chkMailKill);
  layout->addWidget(fraTime);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));

  // Read once, while the dialog is built: a new dialog shows the stored options, but one already
  // open does not follow later changes.
  const AutoOptions o = LoadAutoOptions();
  chkSysopMode->setChecked(o.sysopMode);
  chkMailKill->setChecked(o.mailKill);
  txtTimeLimit->setText(ToQt(o.timeLimit));
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // The braces fill the options in the order sysop mode, mail deletion, time limit. The limit
    // goes on as the typed text, "-1" included, with no check here. A failed save returns before
    // accept(), which keeps the dialog and its entries.
    if (!Written(SaveAutoOptions(
            {chkSysopMode->isChecked(), chkMailKill->isChecked(), FromQt(txtTimeLimit->text())})))
      return;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(this);
}

}  // namespace vxq::ui

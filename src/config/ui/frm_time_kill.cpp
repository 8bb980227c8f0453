/*
 * Asks for a number of days and deletes the messages older than that. The constructor fills the
 * box from the stored setting and wires the buttons. OK goes through Accept(), which closes the
 * dialog as accepted only once the deletion reports its write as done; Cancel rejects without
 * deleting.
 */
#include "config/ui/frm_time_kill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/setting_values.h"
#include "core/state.h"
#include "store/age_delete.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

frmTimeKill::frmTimeKill(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTimeKill");
  setModal(true);
  setWindowTitle(UiText("メッセージ削除", "Delete Messase"));
  txtTimeKill = NamedEdit(this, "txtTimeKill", ToQt(ReadSetting(Key::DeleteDay)));
  txtTimeKill->setMaximumWidth(80);
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  auto* row = new QHBoxLayout;
  row->addWidget(txtTimeKill);
  row->addWidget(NamedLabel(this, "lblTimeKill",
                            UiText("日以前のメッセージを削除", " Before day of message")));
  row->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(this, 300);
}

void frmTimeKill::Accept() {
  const std::optional<int> days = DayCountInput(FromQt(txtTimeKill->text()));
  // An entry that gives no day count is wiped and the box takes the focus again, so the dialog
  // stays open for another try.
  if (!days) {
    txtTimeKill->clear();
    txtTimeKill->setFocus();
    return;
  }
  // On a failed write the dialog stays open with the number still in the box.
  if (!Written(DeleteOldMessages(*days).written)) return;
  accept();
}

}  // namespace vxq::ui

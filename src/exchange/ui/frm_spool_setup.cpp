/*
 * Modal dialog for the upload directory and the switch that sends its messages as the user's own.
 * The constructor shows the stored values, and OK runs Accept, which checks the directory, saves
 * both values in one call and closes the dialog. If the check or the save fails, the dialog stays
 * open with its input.
 */
#include "exchange/ui/frm_spool_setup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/settings.h"
#include "core/services.h"
#include "core/state.h"
#include "exchange/spool.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

frmSpoolSetup::frmSpoolSetup(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSpoolSetup");
  setModal(true);
  setWindowTitle(UiText("自動アップロードディレクトリ設定", "Upload Directory"));
  txtSpoolDir = NamedEdit(this, "txtSpoolDir", ToQt(AppSettings().spooldir));
  chkSpoolUp = NamedCheck(this, "chkSpoolUp",
                          UiText("自分自身の書き込みとして送信する", "Send as my own messages"));
  // Only -1 counts as on: a stored 0 or 1 leaves the box unchecked.
  chkSpoolUp->setChecked(AppSettings().spoolup == -1);
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  auto* form = new QFormLayout;
  form->addRow(UiText("自動アップロードディレクトリ", "Upload directory"), txtSpoolDir);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(chkSpoolUp);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(this, 480);
}

void frmSpoolSetup::Accept() {
  // A path keeps its letter case: the file system tells the cases apart.
  const std::string dir = FromQt(txtSpoolDir->text());
  // An empty result means the directory is acceptable; any other text is the reason shown to the
  // user, and nothing is saved.
  const std::string refusal = SpoolDirectoryRefusal(dir);
  if (!refusal.empty()) {
    Ui().MessageBox(refusal, BoxIcon::Exclamation, kBoxTitle);
    return;
  }
  if (!Written(SaveSpoolSettings(dir, chkSpoolUp->isChecked()))) return;
  accept();
}

}  // namespace vxq::ui

/*
 * Modal dialog for editing the two directory settings djldir and djlspool. The constructor does
 * all the work: it fills the edits from the current settings, lays them out and wires the buttons.
 * Typed text reaches the settings only through OK, which hands both directories to one save call.
 */
#include "exchange/ui/frm_djl_set_up.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/settings.h"
#include "exchange/djl_settings.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

frmDJLSetUp::frmDJLSetUp(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDJLSetUp");
  setModal(true);
  setWindowTitle(UiText("DJL-MBﾃﾞｨﾚｸﾄﾘ設定", "DJL-MB Directory"));
  txtDjlDir = NamedEdit(this, "txtDjlDir", ToQt(AppSettings().djldir));
  txtDjlSpool = NamedEdit(this, "txtDjlSpool", ToQt(AppSettings().djlspool));
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  auto* form = new QFormLayout;
  form->addRow(UiText("MAIL.MBのあるﾃﾞｨﾚｸﾄﾘ", "Directory of MAIL.MB"), txtDjlDir);
  form->addRow(UiText("自動ｱｯﾌﾟﾛｰﾄﾞﾃﾞｨﾚｸﾄﾘ", "Upload Directory"), txtDjlSpool);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // Directories keep their letter case: the file system tells the cases apart.
    if (!Written(SaveDjlDirectories(FromQt(txtDjlDir->text()), FromQt(txtDjlSpool->text()))))
      return;
    // Reached only when Written reports success; otherwise the dialog stays open with the typed
    // text still in place.
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(this, 480);
}

}  // namespace vxq::ui

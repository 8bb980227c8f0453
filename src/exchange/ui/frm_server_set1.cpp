/*
 * Asks for one new archive entry and hands it back only once it has passed the check against the
 * existing table. OK runs Accept, which builds the entry from the four fields and either reports
 * the refusal and stays open, or keeps the entry and closes. The caller reads Entry() after an
 * accepted dialog; Cancel leaves it as constructed.
 */
#include "exchange/ui/frm_server_set1.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

// The table is held by reference, not copied, so the caller's vector must outlive the dialog.
frmServerSet1::frmServerSet1(const std::vector<ArchiveEntry>& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName("frmServerSet1");
  setModal(true);
  setWindowTitle(UiText("アーカイブ設定追加", "Add Archive Set"));
  txtOutFile = NamedEdit(this, "txtOutFile");
  txtToField = NamedEdit(this, "txtToField");
  txtAtbbs = NamedEdit(this, "txtAtbbs");
  txtCall = NamedEdit(this, "txtCall");
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  auto* form = new QFormLayout;
  form->addRow(UiText("出力ファイル名", "Output filename"), txtOutFile);
  form->addRow("To:", txtToField);
  form->addRow("@BBS", txtAtbbs);
  form->addRow("Call:", txtCall);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(this, 460);
}

void frmServerSet1::Accept() {
  ArchiveEntry e{FromQt(txtOutFile->text()), FromQt(txtToField->text()), FromQt(txtAtbbs->text()),
                 FromQt(txtCall->text())};
  std::string why;
  if (!CheckArchiveAdd(table_, e, why)) {
    QApplication::beep();
    Ui().MessageBox(why, BoxIcon::Exclamation, kBoxTitle);
    return;
  }
  // Set only after the check has passed: a refused entry never shows through Entry(), and the
  // typed fields stay for correction.
  entry_ = std::move(e);
  accept();
}

}  // namespace vxq::ui

/*
 * Edits a single download rule in a dialog, either a blank one to add or a copy of an existing
 * row. OK normalises the entry, refuses it if the list already holds it, and otherwise keeps it
 * for the caller to fetch with Rule() after exec() reports acceptance. The list is just compared
 * against here; putting the rule into it is the caller's part.
 */
#include "autopilot/ui/frm_down_set1.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

// rows_ refers to the caller's list and is read again on OK, so that list must outlive the dialog.
// `changed` must be a valid index when it is not negative, as it is used without a check.
frmDownSet1::frmDownSet1(const std::vector<DownloadRule>& rows, int changed, QWidget* parent)
    : QDialog(parent), rows_(rows), adding_(changed < 0) {
  setObjectName("frmDownSet1");
  setModal(true);
  setWindowTitle(adding_ ? UiText("ダウンロード設定［追加］", "Down Load Set [Add]")
                         : UiText("ダウンロード設定［変更］", "Down Load Set [Change]"));
  auto* lblExplain = NamedLabel(this, "lblExplain",
                                UiText("ダウンロードしたい宛先を指定して下さい。特に指定しない部分"
                                       "は空欄にしてください。",
                                       "Input the address whitch wants to be down-load."));
  lblExplain->setWordWrap(true);
  // These two share a parent and so exclude each other; Accept can therefore read optReceive
  // alone, and unchecked means reject.
  optReceive = new QRadioButton(UiText("受信する", "Receive"), this);
  optReceive->setObjectName("optReceive");
  optReject = new QRadioButton(UiText("受信拒否", "Reject"), this);
  optReject->setObjectName("optReject");
  txtToField = NamedEdit(this, "txtToField");
  txtAtbbs = NamedEdit(this, "txtAtbbs");
  txtCall = NamedEdit(this, "txtCall");
  txtTitle = NamedEdit(this, "txtTitle");
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));

  auto* choice = new QHBoxLayout;
  choice->addWidget(optReceive);
  choice->addWidget(optReject);
  choice->addStretch();
  auto* form = new QFormLayout;
  form->addRow("To:", txtToField);
  form->addRow("@BBS:", txtAtbbs);
  form->addRow("From:", txtCall);
  form->addRow("Title:", txtTitle);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblExplain);
  layout->addLayout(choice);
  layout->addLayout(form);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));

  // A new rule starts as "receive" with all four patterns empty.
  const DownloadRule shown = adding_ ? DownloadRule{true, "", "", "", ""} : rows[changed];
  (shown.receive ? optReceive : optReject)->setChecked(true);
  txtToField->setText(ToQt(shown.to));
  txtAtbbs->setText(ToQt(shown.atBbs));
  txtCall->setText(ToQt(shown.from));
  txtTitle->setText(ToQt(shown.title));
  connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(this, 420);
}

void frmDownSet1::Accept() {
  // Normalising comes before the duplicate check, so that the entry is compared in the form it
  // would be stored in. The boxes are then refilled to show that form, even if the rule is
  // refused.
  const DownloadRule rule =
      NormalisedRule({optReceive->isChecked(), FromQt(txtToField->text()), FromQt(txtAtbbs->text()),
                      FromQt(txtCall->text()), FromQt(txtTitle->text())});
  txtToField->setText(ToQt(rule.to));
  txtAtbbs->setText(ToQt(rule.atBbs));
  txtCall->setText(ToQt(rule.from));
  txtTitle->setText(ToQt(rule.title));
  // The row being changed counts too: changing a rule into itself is refused as a duplicate.
  if (IsDuplicateRule(rows_, rule)) {
    QApplication::beep();
    Ui().MessageBox(adding_ ? Bilingual("追加した項目は設定済みです", "Add item has been set.")
                            : Bilingual("変更した項目は設定済みです", "Change item has been set."),
                    BoxIcon::Exclamation, kBoxTitle);
    // Leaves the dialog open for correction, with rule_ untouched.
    return;
  }
  // Set before accept(), because the caller reads Rule() as soon as exec() returns. After Cancel
  // it holds no entry of the user's.
  rule_ = rule;
  accept();
}

}  // namespace vxq::ui

/*
 * Edits a working copy of the archive table together with its on/off switch. The constructor loads
 * the copy into table_ and lists the output files in the same order, so a row of lstServer is also
 * an index into table_, and an edit to one must be matched in the other. A change of row runs
 * Selected, which refills the pattern edits and sets the buttons. Change, Delete and Add alter
 * only the copy; OK saves it with the switch, while Cancel drops it.
 */
#include "exchange/ui/frm_server_set.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/settings.h"
#include "core/text_utils.h"
#include "exchange/ui/frm_server_set1.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmServerSet::frmServerSet(QWidget* parent) : QDialog(parent) {
  setObjectName("frmServerSet");
  setModal(true);
  setWindowTitle(UiText("アーカイブの設定", "Archive Setup"));
  chkServer = NamedCheck(this, "chkServer", UiText("アーカイバを使う", "Use Archive"));
  lstServer = new QListWidget(this);
  lstServer->setObjectName("lstServer");
  txtToField = NamedEdit(this, "txtToField");
  txtAtbbs = NamedEdit(this, "txtAtbbs");
  txtCall = NamedEdit(this, "txtCall");
  cmdChange = NamedButton(this, "cmdChange", UiText("変更", "Change"));
  cmdDelete = NamedButton(this, "cmdDelete", UiText("削除", "Delete"));
  cmdAdd = NamedButton(this, "cmdAdd", UiText("追加...", "Add..."));
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));

  auto* patterns = new QGridLayout;
  patterns->addWidget(new QLabel("To:", this), 0, 0);
  patterns->addWidget(txtToField, 0, 1);
  patterns->addWidget(new QLabel("@BBS", this), 1, 0);
  patterns->addWidget(txtAtbbs, 1, 1);
  patterns->addWidget(new QLabel("Call:", this), 2, 0);
  patterns->addWidget(txtCall, 2, 1);
  auto* edits = new QHBoxLayout;
  for (QPushButton* b : {cmdChange, cmdDelete, cmdAdd}) edits->addWidget(b);
  auto* right = new QVBoxLayout;
  right->addLayout(patterns);
  right->addLayout(edits);
  right->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(UiText("出力ファイル名選択", "Select output filename"), this));
  left->addWidget(lstServer);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 3);
  body->addLayout(right, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chkServer);
  layout->addLayout(body);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));

  chkServer->setChecked(AppSettings().ServerEnable == "ON");
  table_ = LoadArchiveTable();
  for (const ArchiveEntry& e : table_) lstServer->addItem(ToQt(e.outputFile));
  // Runs before currentRowChanged is connected, so the edits get their first contents from the
  // direct Selected call inside Select. An empty table gives row -1: blank edits, with Change and
  // Delete disabled.
  Select(table_.empty() ? -1 : 0);
  connect(lstServer, &QListWidget::currentRowChanged, this, [this] { Selected(); });
  connect(cmdChange, &QPushButton::clicked, this, [this] { Change(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // Saves table_ as it stands; text in the pattern edits counts only once Change has copied it
    // there.
    if (!Written(SaveArchiveSettings(chkServer->isChecked(), table_))) return;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  const double dpi = LogicalDpi(this);
  resize(TwipsToPixels(8000, dpi), TwipsToPixels(5000, dpi));
  CentreOnScreen(this);
}

void frmServerSet::Select(int row) {
  lstServer->setCurrentRow(row);
  if (row < 0) lstServer->clearSelection();
  // Called directly because currentRowChanged is emitted only when the row differs from the one
  // before.
  Selected();
}

void frmServerSet::Selected() {
  const int row = lstServer->currentRow();
  const bool selected = row >= 0 && row < static_cast<int>(table_.size());
  // Without a valid row a default entry stands in, so the edits don't keep the patterns of an
  // earlier selection.
  const ArchiveEntry shown = selected ? table_[row] : ArchiveEntry{};
  txtToField->setText(ToQt(shown.toPattern));
  txtAtbbs->setText(ToQt(shown.atBbsPattern));
  txtCall->setText(ToQt(shown.fromPattern));
  cmdChange->setEnabled(selected);
  // The last entry stays: the switch turns the output off.
  cmdDelete->setEnabled(selected && table_.size() > 1);
}

void frmServerSet::Change() {
  const int row = lstServer->currentRow();
  if (row < 0 || row >= static_cast<int>(table_.size())) return;
  ArchiveEntry& e = table_[row];
  e.toPattern = SjisUpper(FromQt(txtToField->text()));
  e.atBbsPattern = SjisUpper(FromQt(txtAtbbs->text()));
  e.fromPattern = SjisUpper(FromQt(txtCall->text()));
  // Shows the patterns as stored: "jpn" typed comes back as "JPN".
  Selected();
}

void frmServerSet::Delete() {
  const int row = lstServer->currentRow();
  if (row < 0 || row >= static_cast<int>(table_.size()) || table_.size() <= 1) return;
  table_.erase(table_.begin() + row);
  // takeItem gives up ownership, hence the delete. It can also move the current row and so run
  // Selected while the list and table_ differ by one entry; the range check there keeps the index
  // valid.
  delete lstServer->takeItem(row);
  Select(-1);
}

void frmServerSet::Add() {
  // The dialog keeps a reference to table_, so the new entry is appended only after exec has
  // returned.
  frmServerSet1 add(table_, this);
  if (add.exec() != QDialog::Accepted) return;
  table_.push_back(add.Entry());
  lstServer->addItem(ToQt(add.Entry().outputFile));
  // Going from one entry to two makes Delete available for the row already selected.
  Selected();
}

}  // namespace vxq::ui

/*
 * Edits the table behind ListMenu() through one editable combo box and three text boxes. Row i of
 * the combo box stands for entry i of the table, so each edit changes the table first and then the
 * same row, and ends in ShowEntry, which reloads the boxes and sets current_. Add, Change and
 * Delete work on the table in memory; the file is written when OK is pressed.
 */
#include "config/ui/frm_menu_set.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/list_menu.h"
#include "config/settings.h"
#include "core/services.h"
#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmMenuSet::frmMenuSet(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMenuSet");
  setModal(true);
  setWindowTitle(UiText("リストメニューカスタム設定", "List Menu Setup"));
  cboLabel = new QComboBox(this);
  cboLabel->setObjectName("cboLabel");
  cboLabel->setEditable(true);
  // Without NoInsert, Enter in the edit field could add the typed text as a row that has no entry
  // in the table, and rows and entries would no longer match.
  cboLabel->setInsertPolicy(QComboBox::NoInsert);
  txtToField = NamedEdit(this, "txtToField");
  txtAtbbs = NamedEdit(this, "txtAtbbs");
  txtCall = NamedEdit(this, "txtCall");
  cmdAdd = NamedButton(this, "cmdAdd", UiText("追加", "Add"));
  cmdChange = NamedButton(this, "cmdChange", UiText("変更", "Change"));
  cmdDelete = NamedButton(this, "cmdDelete", UiText("削除", "Delete"));
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  auto* help = NamedLabel(this, "lblHelp",
                          UiText("追加：ラベル名と３つのパターンを入力して「追加」を押します。\n"
                                 "変更：ラベル名を選び、内容を書き換えて「変更」を押します。\n"
                                 "削除：ラベル名を選んで「削除」を押します。",
                                 "Add: type a label and the three patterns, then press Add.\n"
                                 "Change: choose a label, change what it holds, press Change.\n"
                                 "Delete: choose a label and press Delete."));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(UiText("ラベル名", "Label"), this), 0, 0);
  grid->addWidget(cboLabel, 0, 1);
  grid->addWidget(new QLabel("To:", this), 1, 0);
  grid->addWidget(txtToField, 1, 1);
  grid->addWidget(new QLabel("@BBS", this), 2, 0);
  grid->addWidget(txtAtbbs, 2, 1);
  grid->addWidget(new QLabel("Call:", this), 3, 0);
  grid->addWidget(txtCall, 3, 1);
  auto* edits = new QVBoxLayout;
  for (QPushButton* b : {cmdAdd, cmdChange, cmdDelete}) edits->addWidget(b);
  edits->addStretch();
  grid->addLayout(edits, 0, 2, 4, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(help);
  layout->addStretch();
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));

  for (int i = 0; i < ListMenuCount(); ++i) cboLabel->addItem(ToQt(ListMenu()[i].label));
  ShowEntry(ListMenuCount() > 0 ? 0 : -1);
  // activated comes from the user's choice and not from setCurrentIndex, so ShowEntry does not
  // call itself through this connection.
  connect(cboLabel, &QComboBox::activated, this, [this](int index) { ShowEntry(index); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(cmdChange, &QPushButton::clicked, this, [this] { Change(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // When the file could not be written the dialog stays open, and the edits are still in the
    // table for another try.
    if (!Written(SaveListMenu(UserFile(kListMenuFile)))) return;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  const double dpi = LogicalDpi(this);
  // A twip is 1/1440 inch: at 96 dpi, 8000 by 5000 twips come to about 533 by 333 pixels.
  resize(TwipsToPixels(8000, dpi), TwipsToPixels(5000, dpi));
  CentreOnScreen(this);
}

void frmMenuSet::ShowEntry(int index) {
  // An index outside the table becomes -1. The boxes are then cleared by an empty entry, and
  // Change and Delete are disabled, as they need an entry to work on.
  current_ = index >= 0 && index < ListMenuCount() ? index : -1;
  const ListMenuEntry shown = current_ >= 0 ? ListMenu()[current_] : ListMenuEntry{};
  cboLabel->setCurrentIndex(current_);
  cboLabel->setEditText(ToQt(shown.label));
  txtToField->setText(ToQt(shown.to));
  txtAtbbs->setText(ToQt(shown.atBbs));
  txtCall->setText(ToQt(shown.call));
  cmdChange->setEnabled(current_ >= 0);
  cmdDelete->setEnabled(current_ >= 0);
}

bool frmMenuSet::Refused(ListMenuEdit result) {
  const std::string why = ListMenuRefusal(result);
  if (!why.empty()) Ui().MessageBox(why, BoxIcon::Exclamation, kBoxTitle);
  // The result decides, not the text: an edit without a message of its own still counts as
  // refused, just silently.
  return result != ListMenuEdit::Done;
}

void frmMenuSet::Add() {
  const ListMenuEntry typed{FromQt(cboLabel->currentText()), FromQt(txtToField->text()),
                            FromQt(txtAtbbs->text()), FromQt(txtCall->text())};
  if (Refused(ListMenuAdd(typed))) return;
  // The new entry is taken to be the last one: with two entries before, the count is now 3 and the
  // index 2. The label is read back from the table, so the row shows what was stored.
  const int added = ListMenuCount() - 1;
  cboLabel->addItem(ToQt(ListMenu()[added].label));
  ShowEntry(added);
}

void frmMenuSet::Change() {
  const ListMenuEntry typed{FromQt(cboLabel->currentText()), FromQt(txtToField->text()),
                            FromQt(txtAtbbs->text()), FromQt(txtCall->text())};
  // current_ names the entry to change, not the label in the edit field, which the user may have
  // retyped to rename it.
  if (Refused(ListMenuChange(current_, typed))) return;
  cboLabel->setItemText(current_, ToQt(ListMenu()[current_].label));
  ShowEntry(current_);
}

void frmMenuSet::Delete() {
  // The index is kept aside because ShowEntry overwrites current_. With three entries, deleting 1
  // leaves two and shows the new entry 1; deleting 2 finds 2 < 2 false and clears the boxes.
  const int removed = current_;
  if (ListMenuDelete(removed) != ListMenuEdit::Done) return;
  cboLabel->removeItem(removed);
  // The entry that moved up into the place is shown; after the last one, nothing.
  ShowEntry(removed < ListMenuCount() ? removed : -1);
}

}  // namespace vxq::ui

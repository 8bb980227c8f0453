/*
 * Shows the download rules in a grid, lets the user add, change and delete them, and saves them
 * with the size limit on OK. The list in rows_ is what counts: an edit alters it first, and
 * ShowRows then redraws the whole grid from it, so grid row r is always rows_[r]. Until OK the
 * edits live in memory, and Cancel drops them. Rules beyond the number the grid may show wait in
 * unshown_ and are joined on again when saving.
 */
#include "autopilot/ui/frm_down_set.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "autopilot/ui/frm_down_set1.h"
#include "config/setting_values.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

// Widths in twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so 800 is about 53 pixels.
// One entry is needed for each grid column.
constexpr int kColumnTwips[] = {500, 800, 800, 800, 800, 5000};

}  // namespace

frmDownSet::frmDownSet(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDownSet");
  setModal(true);
  setWindowTitle(UiText("ダウンロード設定", "Down Load"));
  // The rule is copied into the optional before the dialog goes out of scope. `rows` is lent by
  // reference and must stay unchanged until exec() returns, which Edit ensures by altering rows_
  // afterwards.
  editRule = [this](const std::vector<DownloadRule>& rows, int changed) {
    frmDownSet1 dialog(rows, changed, this);
    return dialog.exec() == QDialog::Accepted ? std::optional(dialog.Rule()) : std::nullopt;
  };

  grdDownLoad = new QTableWidget(0, 6, this);
  grdDownLoad->setObjectName("grdDownLoad");
  grdDownLoad->setHorizontalHeaderLabels(
      {"", UiText("受信", "Rcv"), "To", "@BBS", "From", "Title"});
  grdDownLoad->verticalHeader()->hide();
  grdDownLoad->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdDownLoad->setSelectionMode(QAbstractItemView::SingleSelection);
  grdDownLoad->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const double dpi = LogicalDpi(this);
  int width = 0;
  for (int c = 0; c < 6; ++c) {
    grdDownLoad->setColumnWidth(c, TwipsToPixels(kColumnTwips[c], dpi));
    width += grdDownLoad->columnWidth(c);
  }
  // Half the total lets the window be made narrower than its columns, with the grid scrolling; it
  // opens at the full width plus a margin.
  grdDownLoad->setMinimumSize(width / 2, 200);

  cmdAdd = NamedButton(this, "cmdAdd", UiText("追加", "Add"));
  cmdChange = NamedButton(this, "cmdChange", UiText("変更", "Change"));
  cmdDelete = NamedButton(this, "cmdDelete", UiText("削除", "Delete"));
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  auto* edits = new QHBoxLayout;
  edits->addWidget(cmdAdd);
  edits->addWidget(cmdChange);
  edits->addWidget(cmdDelete);
  QBoxLayout* row = ButtonRow(cmdOK, cmdCancel);
  row->insertLayout(0, edits);
  // The rules' size limit: others' messages listed larger are passed over (mail to the
  // station is always read); empty or 0 is no limit.
  txtMaxKB = new QLineEdit(this);
  txtMaxKB->setObjectName("txtMaxKB");
  txtMaxKB->setValidator(new QIntValidator(0, 1 << 20, txtMaxKB));
  txtMaxKB->setMaximumWidth(80);
  const int maxKB = ReadSettingInt(Key::DownloadMaxKB);
  if (maxKB > 0) txtMaxKB->setText(QString::number(maxKB));
  auto* limit = new QHBoxLayout;
  limit->addWidget(new QLabel(UiText("これより大きい掲示板は読まない (KB、空欄は制限なし)",
                                     "Skip bulletins larger than (KB, empty: no limit)"),
                              this));
  limit->addWidget(txtMaxKB);
  limit->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grdDownLoad);
  layout->addLayout(limit);
  layout->addLayout(row);

  // Read without a practical limit, since OK writes the complete list back and a rule not read
  // here would be lost from it.
  ReadDownloadRules(rows_, std::numeric_limits<int>::max());
  if (rows_.size() > static_cast<size_t>(kDownloadRulesShown)) {
    unshown_.assign(rows_.begin() + kDownloadRulesShown, rows_.end());
    rows_.resize(kDownloadRulesShown);
  }
  // Called before the selection signal is connected; ShowRows sets the buttons' state itself.
  ShowRows(-1);
  connect(grdDownLoad, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { Edit(-1); });
  // The test matters because Edit takes -1 as a request to add a rule.
  connect(cmdChange, &QPushButton::clicked, this, [this] {
    if (Selected() >= 0) Edit(Selected());
  });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // The shown rules go first and the others after them, which keeps the order they were read in.
    std::vector<DownloadRule> all = rows_;
    all.insert(all.end(), unshown_.begin(), unshown_.end());
    if (!Written(SaveDownloadRules(all))) return;
    // An empty box converts to 0, which is stored as no limit. The rules are written before the
    // limit, and the dialog closes once both writes have succeeded.
    const int kb = txtMaxKB->text().toInt();
    if (!Written(WriteSetting(Key::DownloadMaxKB, std::to_string(kb > 0 ? kb : 0)))) return;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(width + 40, 360);
  CentreOnScreen(this);
}

void frmDownSet::ShowRows(int select) {
  grdDownLoad->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < grdDownLoad->rowCount(); ++r) {
    const DownloadRule& rule = rows_[r];
    const std::string cells[] = {
        "", DownloadRuleWord(rule.receive), rule.to, rule.atBbs, rule.from, rule.title};
    // setItem hands the item to the table, which deletes the one it replaces, so redrawing leaks
    // nothing.
    for (int c = 0; c < 6; ++c) grdDownLoad->setItem(r, c, new QTableWidgetItem(ToQt(cells[c])));
  }
  if (select >= 0 && select < grdDownLoad->rowCount())
    grdDownLoad->selectRow(select);
  else
    grdDownLoad->clearSelection();
  // Called directly because the selection may not have changed, while the state of the Add button
  // depends on the number of rows.
  SelectionChanged();
}

int frmDownSet::Selected() const {
  const QList<QTableWidgetSelectionRange> ranges = grdDownLoad->selectedRanges();
  // Single selection of whole rows gives at most one range, so its top row is the index into
  // rows_.
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void frmDownSet::SelectionChanged() {
  const bool selected = Selected() >= 0;
  cmdChange->setEnabled(selected);
  cmdDelete->setEnabled(selected);
  // Stopping at the shown limit keeps rows_ from outgrowing what the grid may list.
  cmdAdd->setEnabled(rows_.size() < static_cast<size_t>(kDownloadRulesShown));
}

void frmDownSet::Edit(int changed) {
  const std::optional<DownloadRule> rule = editRule(rows_, changed);
  if (!rule) return;
  if (changed >= 0) {
    rows_[changed] = *rule;
    ShowRows(changed);
  } else {
    rows_.push_back(*rule);
    ShowRows(static_cast<int>(rows_.size()) - 1);
  }
}

void frmDownSet::Delete() {
  const int r = Selected();
  if (r < 0) return;
  rows_.erase(rows_.begin() + r);
  // Selects the rule that moved up into the gap, or the new last one: deleting row 4 of five gives
  // min(4, 3) = 3. Deleting the sole row gives min(0, -1) = -1, which clears the selection.
  ShowRows(std::min(r, static_cast<int>(rows_.size()) - 1));
}

}  // namespace vxq::ui

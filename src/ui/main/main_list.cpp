// The message list: the column header, the list builder, the selection rule and the status
// bar below it.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "core/log.h"
#include "core/state.h"
#include "store/list_builder.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"
#include "ui/main/frm_main.h"
#include "ui/main/load_sequence.h"
#include "ui/main/message_list.h"

namespace vxq::ui {

namespace {

QLabel* StatusPanel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setMargin(2);
  l->setMinimumHeight(22);
  return l;
}

}  // namespace

void frmMain::BuildListArea() {
  picListMenu = new QFrame(this);
  picListMenu->setObjectName("picListMenu");
  static_cast<QFrame*>(picListMenu)->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  picListMenu->setFixedHeight(4);
  Label3 = new ColumnHeader(this);
  Label3->setObjectName("Label3");
  Label3->setContentsMargins(0, 2, 0, 2);
  Label3->setTextFormat(Qt::PlainText);
  Label3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  lstMenu = new MessageList(this);
  lstMenu->setObjectName("lstMenu");
  connect(lstMenu, &QListWidget::currentRowChanged, this, &frmMain::LineSelected);
  connect(lstMenu, &MessageList::enterPressed, this, [this] { Run("mnuRead"); });
  connect(lstMenu, &QListWidget::itemDoubleClicked, this, [this] { Run("lstMenu_DblClick"); });
  connect(lstMenu, &MessageList::deletePressed, this, [this] { Run("mnuKill"); });
  connect(lstMenu->horizontalScrollBar(), &QScrollBar::valueChanged, Label3,
          &ColumnHeader::SetOffset);
  // The double-click reads, or puts an own unsent message on hold and re-edits it: both
  // come with the viewer and the editor.
  commands_["lstMenu_DblClick"].owner = Owner::Viewer;
}

QWidget* frmMain::BuildStatusBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName("picStatBar");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  pnl3DStatBar1 = StatusPanel(bar, "pnl3DStatBar1");
  // A long failure text must not widen the window; the whole text is in its tooltip.
  pnl3DStatBar1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  pnlCount = StatusPanel(bar, "pnlCount");
  pnlCount->setAlignment(Qt::AlignCenter);
  pnlCount->setMinimumWidth(110);
  pnl3DTime = StatusPanel(bar, "pnl3DTime");
  pnl3DTime->setAlignment(Qt::AlignCenter);
  pnl3DTime->setMinimumWidth(130);
  tmrClock = new QTimer(this);
  tmrClock->setObjectName("tmrClock");
  tmrClock->setSingleShot(true);
  tmrClock->setTimerType(Qt::PreciseTimer);  // a coarse one may come before the minute
  connect(tmrClock, &QTimer::timeout, this, &frmMain::ShowClock);
  row->addWidget(pnl3DStatBar1, 1);
  row->addWidget(pnlCount);
  row->addWidget(pnl3DTime);
  return bar;
}

void frmMain::ApplyListFont(const QFont& font) {
  lstMenu->setFont(font);
  Label3->setFont(font);
  // The header's columns stand over the list's: the same font from the same left edge.
  const int textMargin =
      lstMenu->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstMenu) + 1;
  Label3->setIndent(lstMenu->frameWidth() + textMargin);
}

void frmMain::FillList(const std::string& key) {
  Trace("ListBuild");
  if (!AppState().IndexLoaded) RunLoadSequence(splashPauseMs);
  listKey_ = key;
  const std::vector<ListRow> rows =
      BuildList(key, FromQt(cboToField->currentText()), FromQt(cboAtbbs->currentText()),
                FromQt(cboCall->currentText()));
  Label3->setText(ToQt(ListHeader()));
  lstMenu->setUpdatesEnabled(false);
  const QSignalBlocker quiet(lstMenu);
  lstMenu->clear();
  for (const ListRow& r : rows) {
    auto* item = new QListWidgetItem(ToQt(r.line));
    // The line cuts a long title at the list's extent; the whole title is a hover away.
    item->setToolTip(ToQt(Table()[r.index].Title));
    lstMenu->addItem(item);
  }
  lstMenu->setUpdatesEnabled(true);
  ShowCount();
}

void frmMain::ListBuild(const std::string& key) {
  FillList(key);
  // Enter and the arrow keys act on the list from the start and after each new choice of
  // what it shows (in a window that is not active this only marks where its focus will be).
  lstMenu->setFocus(Qt::OtherFocusReason);
  if (lstMenu->count() == 0) return;
  {
    const QSignalBlocker quiet(lstMenu);
    lstMenu->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  }
  LineSelected();
}

void frmMain::ListRebuildKeepingPlace(const std::string& key) {
  std::set<long> selected;
  for (const QListWidgetItem* item : lstMenu->selectedItems())
    selected.insert(ListLineNumber(FromQt(item->text())));
  const int oldRow = lstMenu->currentRow();
  const long current = oldRow >= 0 ? ListLineNumber(FromQt(lstMenu->item(oldRow)->text())) : -1;
  QScrollBar* bar = lstMenu->verticalScrollBar();
  const int scroll = bar->value();

  FillList(key);
  if (lstMenu->count() == 0) return;
  int row = -1;
  {
    const QSignalBlocker quiet(lstMenu);
    for (int i = 0; i < lstMenu->count(); ++i) {
      const long number = ListLineNumber(FromQt(lstMenu->item(i)->text()));
      if (number == current) row = i;
      if (selected.count(number)) lstMenu->item(i)->setSelected(true);
    }
    if (row >= 0) {
      lstMenu->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    } else {
      // The current message left the list (deleted, revived out of the trash): the one
      // that moved up into its line.
      row = std::clamp(oldRow, 0, lstMenu->count() - 1);
      lstMenu->setCurrentRow(row, lstMenu->selectedItems().isEmpty()
                                      ? QItemSelectionModel::ClearAndSelect
                                      : QItemSelectionModel::NoUpdate);
    }
  }
  // The current line keeps its place on the screen; lines added above it push the view down
  // with it. The scroll bar counts lines.
  lstMenu->doItemsLayout();
  bar->setValue(scroll + (oldRow >= 0 ? row - oldRow : 0));
  LineSelected();
}

void frmMain::ShowCount() {
  int stored = 0;
  for (int i = 0; i < Table().Count(); ++i) stored += Table()[i].Blank() ? 0 : 1;
  pnlCount->setText(QString("%1 / %2").arg(lstMenu->count()).arg(stored));
  pnlCount->setToolTip(ToQt(
      Bilingual("表示中の行数 / 保存されているメッセージ数", "Lines shown / messages stored")));
}

void frmMain::LineSelected() {
  QListWidgetItem* item = lstMenu->currentItem();
  if (!item) return;
  const int i = EntryLookup(NumberValue(item->text().left(5).toStdString()));
  if (i < 0) return;
  const std::string& status = Table()[i].Status;
  // A personal mail cannot be followed up by a bulletin.
  Allow("mnuReplyBulletin", !IsMail(status));
}

}  // namespace vxq::ui

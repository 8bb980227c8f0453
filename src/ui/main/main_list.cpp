// The message list: the column header, the list builder, the selection rule and the status
// bar below it.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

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
  Label3 = new QLabel(this);
  Label3->setObjectName("Label3");
  Label3->setContentsMargins(0, 2, 0, 2);
  Label3->setTextFormat(Qt::PlainText);
  Label3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  lstMenu = new MessageList(this);
  lstMenu->setObjectName("lstMenu");
  connect(lstMenu, &QListWidget::currentRowChanged, this, &frmMain::LineSelected);
  connect(lstMenu, &MessageList::enterPressed, this, [this] { Run("mnuRead"); });
  connect(lstMenu, &QListWidget::itemDoubleClicked, this, [this] { Run("lstMenu_DblClick"); });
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
  pnl3DTime = StatusPanel(bar, "pnl3DTime");
  pnl3DTime->setAlignment(Qt::AlignCenter);
  pnl3DTime->setMinimumWidth(130);
  row->addWidget(pnl3DStatBar1, 1);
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

void frmMain::ListBuild(const std::string& key) {
  Trace("ListBuild");
  if (!AppState().IndexLoaded) RunLoadSequence(splashPauseMs);
  const std::vector<ListRow> rows =
      BuildList(key, FromQt(cboToField->currentText()), FromQt(cboAtbbs->currentText()),
                FromQt(cboCall->currentText()));
  Label3->setText(ToQt(ListHeader()));
  lstMenu->setUpdatesEnabled(false);
  const QSignalBlocker quiet(lstMenu);
  lstMenu->clear();
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(rows.size()));
  for (const ListRow& r : rows) lines.append(ToQt(r.line));
  lstMenu->addItems(lines);
  if (lstMenu->count() > 0) {
    lstMenu->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  }
  lstMenu->setUpdatesEnabled(true);
  if (lstMenu->count() > 0) LineSelected();
}

void frmMain::LineSelected() {
  QListWidgetItem* item = lstMenu->currentItem();
  if (!item) return;
  const int i = EntryLookup(NumberValue(item->text().left(5).toStdString()));
  if (i < 0) return;
  const std::string& status = Table()[i].Status;
  // A personal mail cannot be followed up by a bulletin.
  Allow("mnuReplyBulletin", status.empty() || status[0] != 'P');
}

}  // namespace vxq::ui

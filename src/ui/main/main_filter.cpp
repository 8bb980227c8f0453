// The filter bar: the list selector with the list menu, the three pattern boxes filled from
// the history files, and the rebuild button.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/list_menu.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/djl_hooks.h"
#include "store/history_choices.h"
#include "store/history_files.h"
#include "ui/common/qt_text.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

namespace {

// Positions in cboList. They must match the order in which ShowListMenuLabels adds its entries.
constexpr int kUserDefined = 0;
constexpr int kShowAll = 1;
constexpr int kMailToMe = 2;
constexpr int kFixedEntries = 3;  // the entries before the list menu labels

QComboBox* PatternBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // A typed pattern filters the list but is not added to the choices of the box.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumWidth(110);
  box->setMaxVisibleItems(20);
  return box;
}

QLabel* BarLabel(QWidget* parent, const QString& text, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(name);
  return l;
}

}  // namespace

QWidget* frmMain::BuildFilterBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName("picSelect2");
  bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
  const bool english = AppState().LanguageEnglish == 1;
  Label1 =
      BarLabel(bar, english ? "Content of List" : QString::fromUtf8("リスト表示内容"), "Label1");
  cboList = new QComboBox(bar);
  cboList->setObjectName("cboList");
  cboList->setMinimumWidth(150);
  cboList->setMaxVisibleItems(20);
  cmdMenuSet = new QPushButton(QString::fromUtf8("←カスタム設定"), bar);
  cmdMenuSet->setObjectName("cmdMenuSet");
  cboToField = PatternBox(bar, "cboToField");
  cboAtbbs = PatternBox(bar, "cboAtbbs");
  cboCall = PatternBox(bar, "cboCall");
  cmdScan = new QPushButton(english ? "Search" : QString::fromUtf8("最新リスト"), bar);
  cmdScan->setObjectName("cmdScan");

  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 3, 6, 3);
  row->setSpacing(4);
  row->addWidget(Label1);
  row->addWidget(cboList);
  row->addWidget(cmdMenuSet);
  row->addSpacing(10);
  row->addWidget(BarLabel(bar, "To:"));
  row->addWidget(cboToField);
  row->addWidget(BarLabel(bar, "@BBS"));
  row->addWidget(cboAtbbs);
  row->addWidget(BarLabel(bar, "Call:"));
  row->addWidget(cboCall);
  row->addSpacing(6);
  row->addWidget(cmdScan);
  row->addStretch();

  // `activated` comes only from the user's choice, not from setCurrentIndex or setCurrentText. The
  // code below can therefore set the boxes and the selector freely without starting a list build
  // or calling itself again.
  connect(cboList, &QComboBox::activated, this, &frmMain::ListSelectorChosen);
  for (QComboBox* box : {cboToField, cboAtbbs, cboCall}) {
    connect(box, &QComboBox::activated, this, &frmMain::PatternChosen);
    // Enter is taken before the box sees it: the box would report it as `activated` only
    // for a text in its list. The keyboard delivers it to the box (the focus widget), which
    // hands it to its line edit directly; a line edit that has the focus itself gets it too.
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
  }
  Command& scan = commands_["cmdScan"];
  scan.button = cmdScan;
  connect(cmdScan, &QPushButton::clicked, this, [this] { Run("cmdScan"); });
  Command& menuSet = commands_["cmdMenuSet"];
  menuSet.button = cmdMenuSet;
  connect(cmdMenuSet, &QPushButton::clicked, this, [this] { Run("cmdMenuSet"); });
  return bar;
}

// The file is loaded before the labels are shown, because ShowListMenuLabels takes them from the
// loaded list menu.
void frmMain::FillListSelector() {
  Trace("ListMenuSet");
  LoadListMenu(UserFile(kListMenuFile));
  ShowListMenuLabels();
}

// Rebuilds the whole selector: three fixed entries, the list menu labels, then the held and trash
// entries. The label count is remembered because the last two positions depend on it. It has to
// match what is in the box, so change both together.
void frmMain::ShowListMenuLabels() {
  cboList->clear();
  cboList->addItem(QString::fromUtf8("ユーザー指定"));
  cboList->addItem(QString::fromUtf8("全て表示"));
  cboList->addItem(ToQt(AppSettings().MyCall + ToSjis("宛メール")));
  listMenuLabels_ = ListMenuCount();
  for (int i = 0; i < listMenuLabels_; ++i) cboList->addItem(ToQt(ListMenu()[i].label));
  cboList->addItem(QString::fromUtf8("送信保留"));
  cboList->addItem(QString::fromUtf8("ごみ箱"));
}

// Each box starts on its first choice; a box without choices stays without a current entry. The
// selector must be filled before this runs, since the last line picks one of its entries. No list
// is built here.
void frmMain::FillPatternLists() {
  const std::pair<QComboBox*, std::vector<std::string>> lists[] = {
      {cboToField, HistoryChoices(kToFieldFile)},
      {cboAtbbs, HistoryChoices(kAtBbsFile)},
      {cboCall, HistoryChoices(kCallFile, AppSettings().MyCall)}};
  for (const auto& [box, choices] : lists) {
    box->clear();
    for (const std::string& c : choices) box->addItem(ToQt(c));
    box->setCurrentIndex(0);
  }
  cboList->setCurrentIndex(kShowAll);
}

void frmMain::SetPatterns(const QString& to, const QString& at, const QString& call) {
  cboToField->setCurrentText(to);
  cboAtbbs->setCurrentText(at);
  cboCall->setCurrentText(call);
}

void frmMain::ListSelectorChosen(int index) {
  Trace("cboList_Click");
  // The held entry follows the last label and the trash entry follows that. With 4 labels the
  // labels are at 3 to 6, held is 3 + 4 = 7 and the trash is 8; with none, held is 3 and the trash
  // is 4.
  const int held = kFixedEntries + listMenuLabels_;
  const QString call = ToQt(AppSettings().MyCall);
  // The patterns stay as they are in the boxes. The other branches set them before building,
  // because FillList reads the filter from the boxes.
  if (index == kUserDefined) {
    ListBuild("!K");
  } else if (index == kShowAll) {
    SetPatterns("*", "*", "*");
    ListBuild("!K");
  } else if (index == kMailToMe) {
    SetPatterns(call, "*", "*");
    ListBuild("!K");
  } else if (index == held) {
    SetPatterns("*", "*", call);
    ListBuild("H");
  } else if (index == held + 1) {
    SetPatterns("*", "*", "*");
    ListBuild("K");
  } else if (index >= kFixedEntries && index < held) {
    // The entry is found by its label text, not by its row. If no entry has that label, neither
    // the patterns nor the list change.
    if (const ListMenuEntry* e = FindListMenu(FromQt(cboList->itemText(index)))) {
      SetPatterns(ToQt(e->to), ToQt(e->atBbs), ToQt(e->call));
      ListBuild("!K");
    }
  }
}

// Moves the selector off the held or trash entry, and does nothing when it stands elsewhere. It
// then shows what the patterns say: "*", "*", "*" gives the show-all entry, while "*", "*", "ABC"
// gives the user-defined one.
void frmMain::SelectorFollowsList() {
  const int held = kFixedEntries + listMenuLabels_;
  if (cboList->currentIndex() != held && cboList->currentIndex() != held + 1) return;
  bool any = true;
  // Despite its name, this stays true only if all three boxes hold "*".
  for (QComboBox* box : {cboToField, cboAtbbs, cboCall}) any = any && box->currentText() == "*";
  cboList->setCurrentIndex(any ? kShowAll : kUserDefined);
}

// One pattern other than "*" is enough to make the selection a user-defined one. The list is built
// in either case, from the texts now in the boxes.
void frmMain::PatternChosen() {
  // A combo's own signal comes before its text is the chosen one's; read them afterwards.
  for (QComboBox* box : {cboToField, cboAtbbs, cboCall}) {
    if (box->currentText() != "*") {
      cboList->setCurrentIndex(kUserDefined);
      break;
    }
  }
  ListBuild("!K");
}

// Watches the three pattern boxes and their line edits. Returning true ends the key press here, so
// Enter starts one build and the box does not also act on it. Other keys and events go on to the
// base class.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    for (QComboBox* box : {cboToField, cboAtbbs, cboCall}) {
      if (enter && (watched == box || watched == box->lineEdit())) {
        PatternChosen();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::Scan() {
  Trace("cmdScan_Click");
  // The hook is called only in DJL mode and only if one is installed. It runs before the build, so
  // that the list is made from the table as the hook leaves it.
  if (DjlMode() && DjlHooks().loadMailbox) DjlHooks().loadMailbox(false);
  ListBuild("!K");
}

}  // namespace vxq::ui

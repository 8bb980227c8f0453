/*
 * Builds the AutoPilot settings dialog, fills it from the stored configuration and saves it on OK.
 * Show puts an AutoConfig into the boxes and Boxes reads one back, and choosing another kind of
 * BBS goes through both with the preset applied in between. The boxes themselves hold the edited
 * state; the one value kept beside them is the BBS's lowest number, which the warning under the
 * list number is worked out from. The options dialog opened from here loads and saves its own
 * settings.
 */
#include "autopilot/ui/frm_auto_config.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "autopilot/ui/frm_auto_option_set.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

namespace {

QLineEdit* Column(QWidget* parent, const char* name) {
  QLineEdit* e = NamedEdit(parent, name);
  e->setMaximumWidth(60);
  return e;
}

}  // namespace

frmAutoConfig::frmAutoConfig(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAutoConfig");
  setModal(true);
  setWindowTitle(UiText("オートパイロット設定", "Auto Pilot Setup"));

  // The kind of BBS and its list columns.
  QGroupBox* fraRBBS = NamedFrame(this, "fraRBBS", UiText("ＲＢＢＳ", "RBBS"));
  cboRBBS = new QComboBox(fraRBBS);
  cboRBBS->setObjectName("cboRBBS");
  // The order of the presets is the order of the items, and Show relies on the last one as the
  // item for an unknown kind.
  for (const AutoPreset& p : AutoPresets()) cboRBBS->addItem(QString::fromUtf8(p.kind));
  auto* rbbsLayout = new QVBoxLayout(fraRBBS);
  rbbsLayout->addWidget(cboRBBS);
  rbbsLayout->addStretch();

  QGroupBox* fraColumns =
      NamedFrame(this, "fraColumns", UiText("桁数（先頭は１）", "Columns (the first is 1)"));
  txtToCol = Column(fraColumns, "txtToCol");
  txtAtbbsCol = Column(fraColumns, "txtAtbbsCol");
  txtCallCol = Column(fraColumns, "txtCallCol");
  txtTitleCol = Column(fraColumns, "txtTitleCol");
  auto* columns = new QGridLayout(fraColumns);
  // The two arrays run in parallel: box i stands under label i in grid column i, so a new field
  // needs an entry in both and a larger loop bound.
  QLineEdit* boxes[] = {txtToCol, txtAtbbsCol, txtCallCol, txtTitleCol};
  const char* labels[] = {"To Field", "@BBS", "From", "Title"};
  for (int i = 0; i < 4; ++i) {
    columns->addWidget(new QLabel(labels[i], fraColumns), 0, i);
    columns->addWidget(boxes[i], 1, i);
  }
  auto* explain = new QLabel(UiText("通信相手のＲＢＢＳのリスト表示のフォーマットを指定します",
                                    "Where the fields stand in the list lines of your BBS"),
                             fraColumns);
  explain->setObjectName("lblExplain");
  columns->addWidget(explain, 2, 0, 1, 4);

  QGroupBox* fraList =
      NamedFrame(this, "fraListCommand", UiText("リストコマンド出力形式", "List Command Form"));
  // Both buttons have the same parent, and Qt makes such radio buttons exclusive, so checking one
  // clears the other without a button group.
  optListCommand[0] = new QRadioButton(" L xxxx yyyy", fraList);
  optListCommand[1] = new QRadioButton(" L xxxx-yyyy", fraList);
  auto* listLayout = new QVBoxLayout(fraList);
  for (int i = 0; i < 2; ++i) {
    optListCommand[i]->setObjectName(QString("optListCommand%1").arg(i));
    listLayout->addWidget(optListCommand[i]);
  }

  auto* lblReadCmd = new QLabel(UiText("リードコマンド", "Read Command"), this);
  txtReadCmd = NamedEdit(this, "txtReadCmd");
  txtReadCmd->setMaximumWidth(80);

  QGroupBox* fraPrompt =
      NamedFrame(this, "fraPrompt", UiText("タイトル入力時のプロンプト", "Prompt for the Title"));
  txtPrompt = NamedEdit(fraPrompt, "txtPrompt");
  auto* promptLayout = new QVBoxLayout(fraPrompt);
  promptLayout->addWidget(txtPrompt);
  promptLayout->addWidget(new QLabel(
      UiText("よくわからない場合は空欄にしてください", "Leave it empty when unsure"), fraPrompt));

  QGroupBox* fraCount = NamedFrame(this, "fraListCount", UiText("取得リスト数", "List Count"));
  txtListCount = NamedEdit(fraCount, "txtListCount");
  auto* countLayout = new QVBoxLayout(fraCount);
  countLayout->addWidget(
      new QLabel(UiText("一度に取得するリスト数", "Lines listed at a time"), fraCount));
  countLayout->addWidget(txtListCount);

  // The run lists from the number after this one, and moves it on as it reads.
  QGroupBox* fraNum = NamedFrame(this, "fraListNum", UiText("ファイル番号", "File Number"));
  txtListNum = NamedEdit(fraNum, "txtListNum");
  lblListNum = NamedLabel(fraNum, "lblListNum",
                          UiText("取得済みの最後の番号です。次の運用はこの次の番号から一覧を取り"
                                 "ます（0 なら最初から）。運用のたびに進みます。",
                                 "The last number you already have: the next run lists from the "
                                 "number after it (0: from the first). Each run moves it on."));
  lblListNum->setWordWrap(true);
  lblListNumLow = NamedLabel(fraNum, "lblListNumLow", {});
  lblListNumLow->setWordWrap(true);
  lblListNumLow->setStyleSheet("color: #b00000;");
  // Hidden explicitly, so that it does not appear along with the dialog; from then on
  // WarnBelowLowest decides whether it is seen.
  lblListNumLow->hide();
  auto* numLayout = new QVBoxLayout(fraNum);
  numLayout->addWidget(lblListNum);
  numLayout->addWidget(txtListNum);
  numLayout->addWidget(lblListNumLow);

  cmdAutoOption = NamedButton(this, "cmdAutoOption", UiText("ｵﾌﾟｼｮﾝ", "Option"));
  cmdAutoSetOK = NamedButton(this, "cmdAutoSetOK", "OK");
  cmdAutoSetCan = NamedButton(this, "cmdAutoSetCan", UiText("ｷｬﾝｾﾙ", "Cancel"));

  auto* grid = new QGridLayout;
  grid->addWidget(fraRBBS, 0, 0);
  grid->addWidget(fraColumns, 0, 1, 1, 2);
  grid->addWidget(fraList, 1, 0);
  auto* readRow = new QHBoxLayout;
  readRow->addWidget(lblReadCmd);
  readRow->addWidget(txtReadCmd);
  readRow->addStretch();
  grid->addLayout(readRow, 1, 1);
  grid->addWidget(fraPrompt, 2, 0, 1, 3);
  grid->addWidget(fraCount, 3, 0);
  grid->addWidget(fraNum, 3, 1, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow(cmdAutoSetOK, cmdAutoSetCan, cmdAutoOption));

  // The boxes are filled before the signals are connected. With KindChosen already connected,
  // selecting the stored kind could apply its preset over the values just loaded.
  Show(LoadAutoConfig());
  connect(cboRBBS, &QComboBox::currentIndexChanged, this, [this] { KindChosen(); });
  // The options are saved by that dialog's own OK, so cancelling this dialog later does not take
  // them back.
  connect(cmdAutoOption, &QPushButton::clicked, this, [this] {
    frmAutoOptionSet options(this);
    options.exec();
  });
  connect(cmdAutoSetOK, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cmdAutoSetCan, &QPushButton::clicked, this, &QDialog::reject);
  connect(txtListNum, &QLineEdit::textChanged, this, [this] { WarnBelowLowest(); });
  FitAndCentre(this);
}

// May be called while the dialog is in use: the number already typed is checked again at once. A
// value of 0 or less turns the warning off.
void frmAutoConfig::KnowBbsLowest(long lowest) {
  bbsLowest_ = lowest;
  WarnBelowLowest();
}

void frmAutoConfig::WarnBelowLowest() {
  bool number = false;
  // An empty box or one with other text leaves `number` false, and then nothing is warned of.
  const long typed = txtListNum->text().trimmed().toLong(&number);
  // The list starts at the number after the typed one, hence the + 1. With a lowest number of 500,
  // typing 498 would start at 499 and warns, while 499 starts at 500 and does not.
  const bool below = bbsLowest_ > 0 && number && typed + 1 < bbsLowest_;
  if (below) {
    // The text is set just when it is about to be shown; a hidden label may keep an older number.
    const QString n = QString::number(bbsLowest_);
    lblListNumLow->setText(
        UiText("この BBS の一番小さい番号は %1 です。それより前から一覧を取ることになります。",
               "This BBS's lowest number is %1: the list would start below it.")
            .arg(n));
  }
  lblListNumLow->setVisible(below);
}

void frmAutoConfig::Show(const AutoConfig& c) {
  // A kind the list does not know shows as the last item, "Other".
  const int kind = cboRBBS->findText(ToQt(c.rbbs));
  // findText gives -1 for an unknown kind. Were the list empty, count() - 1 would be -1 too, which
  // selects nothing.
  cboRBBS->setCurrentIndex(kind >= 0 ? kind : cboRBBS->count() - 1);
  txtToCol->setText(ToQt(c.toColumn));
  txtAtbbsCol->setText(ToQt(c.atBbsColumn));
  txtCallCol->setText(ToQt(c.fromColumn));
  txtTitleCol->setText(ToQt(c.titleColumn));
  // A value other than 1 falls back to the first form, so the index stays within the two buttons.
  optListCommand[c.listCommand == 1 ? 1 : 0]->setChecked(true);
  txtReadCmd->setText(ToQt(c.readCommand));
  txtPrompt->setText(ToQt(c.titlePrompt));
  txtListCount->setText(ToQt(c.listCount));
  txtListNum->setText(ToQt(c.listNum));
  // A config without a lowest number leaves the known one in place. KindChosen passes a config
  // built from the boxes, which do not hold that number.
  if (c.bbsLowest > 0) KnowBbsLowest(c.bbsLowest);
}

// The texts are taken as typed, with no check here. A stored kind that was unknown to the list
// reads back as the last item's text, so OK saves that text as the kind.
AutoConfig frmAutoConfig::Boxes() const {
  AutoConfig c;
  c.rbbs = FromQt(cboRBBS->currentText());
  c.toColumn = FromQt(txtToCol->text());
  c.atBbsColumn = FromQt(txtAtbbsCol->text());
  c.fromColumn = FromQt(txtCallCol->text());
  c.titleColumn = FromQt(txtTitleCol->text());
  c.listCommand = optListCommand[1]->isChecked() ? 1 : 0;
  c.listNum = FromQt(txtListNum->text());
  c.listCount = FromQt(txtListCount->text());
  c.titlePrompt = FromQt(txtPrompt->text());
  c.readCommand = FromQt(txtReadCmd->text());
  return c;
}

void frmAutoConfig::KindChosen() {
  // Starting from the boxes instead of the stored configuration keeps what the user has typed in
  // the fields that the preset leaves alone. Show then selects the kind that is already current,
  // and since QComboBox does not signal an unchanged index, this does not call itself again.
  AutoConfig c = Boxes();
  ApplyAutoPreset(c, c.rbbs);
  Show(c);
}

void frmAutoConfig::Accept() {
  // When the save fails the dialog stays open with the boxes as they are, so OK can be tried
  // again.
  if (!Written(SaveAutoConfig(Boxes()))) return;
  accept();
}

}  // namespace vxq::ui

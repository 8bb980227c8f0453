/*
 * Builds the window that shows a communication run as rows of captions and values, and lets the
 * user stop that run. The constructor creates the labels and the button, and AttachTo hands them
 * to the QtUi object; after that the window itself writes no run text. Open reads the stored
 * window mode and closeEvent writes it back. Abort finishes by clearing the shared ComActive flag,
 * after the link hooks have run.
 */
#include "link/ui/frm_panel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "config/setting_values.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/run_failure.h"
#include "core/state.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

constexpr const char* kPosName = "Panel";

// Makes one cell of the grid, owned by the parent: a raised, centred caption, or a sunken white
// field with left-aligned text. The height limit makes a tall window spread the rows apart instead
// of stretching the cells.
QLabel* MakePanel(QWidget* parent, const char* name, const QString& caption, bool caption3d) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setFont(FixedSysFont());
  l->setFrameStyle(QFrame::Panel | (caption3d ? QFrame::Raised : QFrame::Sunken));
  l->setLineWidth(caption3d ? 1 : 2);
  l->setMargin(3);
  l->setMinimumHeight(26);
  l->setMaximumHeight(34);
  if (caption3d) {
    l->setAlignment(Qt::AlignCenter);
  } else {
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A child label normally lets its parent's background show through; without this the white set
    // below would not be painted.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    // Long step texts and titles must not widen the window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  return l;
}

}  // namespace

// The minimised test comes first because Qt can hold both states at once: a maximised window that
// is then minimised gives 1, not 2.
int WindowMode(const QWidget* w) {
  if (w->isMinimized()) return 1;
  if (w->isMaximized()) return 2;
  return 0;
}

frmPanel::frmPanel(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmPanel");
  const bool english = AppState().LanguageEnglish == 1;
  // English needs a LanguageEnglish of exactly 1; the choice is made once, while the window is
  // built.
  auto caption = [english](const char* ja, const char* en) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(ja);
  };
  setWindowTitle(caption("VXQ-NEWS動作パネル", "VXQ-NEWS Operation Panel"));

  Panel3D1 = MakePanel(this, "Panel3D1", caption("動作状態", "Status"), true);
  pnlInfo = MakePanel(this, "pnlInfo", ToQt(Bilingual("非通信中", "")), false);
  Panel3D2 = MakePanel(this, "Panel3D2", "To Field", true);
  pnlToField = MakePanel(this, "pnlToField", "", false);
  Panel3D3 = MakePanel(this, "Panel3D3", "@BBS", true);
  pnlAtbbs = MakePanel(this, "pnlAtbbs", "", false);
  Panel3D4 = MakePanel(this, "Panel3D4", "From", true);
  pnlCall = MakePanel(this, "pnlCall", "", false);
  Panel3D5 = MakePanel(this, "Panel3D5", "Title", true);
  pnlTitle = MakePanel(this, "pnlTitle", "", false);
  Panel3D6 = MakePanel(this, "Panel3D6", caption("受信", "Receive"), true);
  pnlRcv = MakePanel(this, "pnlRcv", "", false);
  cmdComStop = new QPushButton(caption("通信中断", "Abort"), this);
  cmdComStop->setObjectName("cmdComStop");
  cmdComStop->setEnabled(false);
  cmdComStop->setMinimumSize(120, 32);
  connect(cmdComStop, &QPushButton::clicked, this, &frmPanel::Abort);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  const std::pair<QLabel*, QLabel*> rows[] = {{Panel3D1, pnlInfo},
                                              {Panel3D2, pnlToField},
                                              {Panel3D3, pnlAtbbs},
                                              {Panel3D4, pnlCall},
                                              {Panel3D5, pnlTitle}};
  int row = 0;
  for (const auto& [label, text] : rows) {
    grid->addWidget(label, row, 0);
    grid->addWidget(text, row, 1, 1, 3);
    grid->setRowStretch(row, 1);
    ++row;
  }
  // Receive is a one-word panel; the abort button stands beside it.
  grid->addWidget(Panel3D6, row, 0);
  // After the loop row is 5. This value takes column 1 alone, where the five above span columns 1
  // to 3, so column 3 is free for the button.
  grid->addWidget(pnlRcv, row, 1);
  grid->addWidget(cmdComStop, row, 3, Qt::AlignRight);
  grid->setRowStretch(row, 1);
  grid->setColumnMinimumWidth(0, 110);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 2);
  // The text panels may shrink, but not below a word ("しない") or a call sign, so that no
  // panel disappears from a small window.
  const QFontMetrics metrics(pnlRcv->font());
  pnlRcv->setMinimumWidth(metrics.horizontalAdvance(QString::fromUtf8("しない")) + 16);
  for (QLabel* text : {pnlInfo, pnlToField, pnlAtbbs, pnlCall, pnlTitle})
    text->setMinimumWidth(metrics.horizontalAdvance("JA1XYZ-15") + 16);
  resize(PanelSize());
}

// A twip is 1/1440 inch, so at 96 dpi 9600 by 4995 twips become 640 by 333 pixels.
QSize frmPanel::PanelSize() const {
  const double dpi = LogicalDpi(this);
  return {TwipsToPixels(kPanelWidthTwips, dpi), TwipsToPixels(kPanelHeightTwips, dpi)};
}

void frmPanel::Open() {
  Trace("frmPanel_Load");
  const int mode = ReadSettingInt(Key::PanelMode);
  if (mode == 1) {
    showMinimized();
  } else if (mode == 2) {
    showMaximized();
  } else {
    // Any mode other than 1 or 2 ends here as normal, the one case that restores a stored place.
    RestoreWinPos(this, kPosName, PanelSize());
    show();
  }
}

void frmPanel::ShowAgain(bool activate) {
  if (isMinimized())
    showNormal();
  else
    show();
  if (!activate) return;
  raise();
  activateWindow();
}

void frmPanel::AttachTo(QtUi& ui) {
  // A minimised panel stays so (the program may be minimised as a whole); a closed one
  // comes back.
  connect(&ui, &QtUi::runStarted, this, [this] {
    // Qt counts a minimised window as visible, so this test passes only for a hidden one.
    if (!isVisible()) ShowAgain(false);
  });
  ui.RegisterPanel(Panel::Info, pnlInfo);
  ui.RegisterPanel(Panel::Rcv, pnlRcv);
  ui.RegisterPanel(Panel::Title, pnlTitle);
  ui.RegisterPanel(Panel::Call, pnlCall);
  ui.RegisterPanel(Panel::Atbbs, pnlAtbbs);
  ui.RegisterPanel(Panel::ToField, pnlToField);
  ui.RegisterStopButton(cmdComStop);
}

void frmPanel::Abort() {
  Trace("cmdComStop_Click");
  emit enableStartCommand();
  RecordForcedStop();
  ComStatusOff();
  // Either hook may be unset, and calling an empty std::function throws, so each is tested. The
  // disconnect has to come while the port has not yet been closed by comClose.
  if (link_.disconnect) link_.disconnect();
  if (link_.comClose) link_.comClose();
  // The forced stop, even when no port was open: every wait in progress ends at its next
  // check.
  AppState().ComActive = false;
}

void frmPanel::closeEvent(QCloseEvent* event) {
  Trace("frmPanel_Unload");
  // A panel closed while maximised stores 2, which Open turns back into a maximised window. The
  // result goes to LogUnwritten and does not keep the window from closing.
  LogUnwritten("frmPanel_Unload", WriteSetting(Key::PanelMode, std::to_string(WindowMode(this))));
  SaveWinPos(this, kPosName);
  event->accept();
}

}  // namespace vxq::ui

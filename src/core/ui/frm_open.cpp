/*
 * Builds the splash window and keeps its percentage label in step with its progress bar. The load
 * moves only the bar; the bar's progressChanged signal then brings the fraction to ShowShare,
 * which rewrites the label. ShowAndPause puts the window up and holds the caller for a while on
 * the timer object it is given.
 */
#include "core/ui/frm_open.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "core/state.h"
#include "core/ui/frm_timer.h"
#include "ui/common/product_logo.h"
#include "ui/common/progress_bar.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmOpen::frmOpen(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmOpen");
  setWindowTitle(ToQt(kBoxTitle));

  auto* border = new QFrame(this);
  border->setFrameStyle(QFrame::Panel | QFrame::Raised);
  border->setLineWidth(2);

  picOpen = new ProductLogo(border);
  picOpen->setObjectName("picOpen");
  picOpen->setFixedSize(400, 132);
  lblVersion = new QLabel("Version 4.5", border);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont vf = lblVersion->font();
  vf.setBold(true);
  vf.setPointSize(vf.pointSize() + 1);
  lblVersion->setFont(vf);

  picProgress = new ProgressBar(border);
  picProgress->setObjectName("picProgress");
  picProgress->setFixedHeight(16);
  lblProgress = new QLabel(border);
  lblProgress->setObjectName("lblProgress");
  lblProgress->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblProgress->setAlignment(Qt::AlignCenter);
  lblProgress->setFixedHeight(22);
  // This connection is the label's only source of text, so it stays empty until the bar first
  // reports a change.
  connect(picProgress, &ProgressBar::progressChanged, this, &frmOpen::ShowShare);

  auto* inner = new QVBoxLayout(border);
  inner->setContentsMargins(12, 12, 12, 12);
  inner->setSpacing(8);
  inner->addWidget(picOpen, 0, Qt::AlignHCenter);
  inner->addWidget(lblVersion);
  inner->addWidget(BoxedBar(picProgress, border));
  inner->addWidget(lblProgress);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(border);
  setFixedSize(428, 240);
  CentreOnScreen(this);
}

void frmOpen::ShowShare(double fraction) {
  // Rounds to the nearest whole percent: 0.126 gives 12.6 and shows 13%, and 0.995 or more already
  // shows 100%.
  const int percent = static_cast<int>(std::lround(fraction * 100));
  // The load reports every line; the words change only with the whole percent.
  if (percent == shownPercent_) return;
  // The member starts at -1, which no share from 0 up rounds to, so the first report sets the
  // label even at 0%.
  shownPercent_ = percent;
  lblProgress->setText(ToQt(Bilingual("メッセージ読み込み中 ", "Loading messages ")) +
                       QString::number(percent) + "%");
}

void frmOpen::ShowAndPause(frmTimer& timers, int ms) {
  show();
  raise();
  // The wait runs an event loop, so the splash can be painted during the pause although the caller
  // is held here.
  timers.WaitTimer(ms);
}

}  // namespace vxq::ui

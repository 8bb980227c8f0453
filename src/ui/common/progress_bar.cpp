/*
 * Paints a bar from two values, whether it has begun and the completed fraction. Begin, Step and
 * End change them, schedule a repaint and emit progressChanged, and paintEvent draws from them
 * alone.
 */
#include "ui/common/progress_bar.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vxq::ui {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  // Promises Qt that paintEvent covers every pixel, which its first fillRect does; without that
  // fill old contents would show through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumHeight(12);
}

void ProgressBar::Begin() {
  begun_ = true;
  fraction_ = 0.0;
  update();
  emit progressChanged(fraction_);
}

void ProgressBar::Step(double fraction) {
  // NaN from a 0/0 of an empty file stays an empty bar.
  fraction_ = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
  update();
  emit progressChanged(fraction_);
}

void ProgressBar::End() { Step(1.0); }

void ProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width();
  const int h = height();
  p.fillRect(rect(), kBackColour);
  if (begun_) {
    p.setPen(kMarkColour);
    for (double q : {0.25, 0.5, 0.75}) {
      const int x = static_cast<int>(q * w);
      p.drawLine(x, 0, x, h - 1);
    }
  }
  // Rounded to the nearest pixel: 0.5 of a 201 pixel bar fills 101. Drawn after the marks, so the
  // fill hides those it has passed.
  const int fillTo = static_cast<int>(std::lround(fraction_ * w));
  if (fillTo > 0) p.fillRect(0, 0, fillTo, h, kFillColour);
}

QFrame* BoxedBar(ProgressBar* bar, QWidget* parent) {
  auto* box = new QFrame(parent);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setLineWidth(1);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(bar);
  return box;
}

}  // namespace vxq::ui

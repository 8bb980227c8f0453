#include "ui/common/product_logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace vxq::ui {

namespace {

// The largest pixel size up to `maxPx` at which `text` fits `width`.
void FitPixelSize(QFont& font, const QString& text, double width, double maxPx) {
  int px = std::max(1, static_cast<int>(maxPx));
  font.setPixelSize(px);
  while (px > 6 && QFontMetricsF(font).horizontalAdvance(text) > width) font.setPixelSize(--px);
}

QLinearGradient Sky(const QRectF& r) {
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(10, 30, 90));
  sky.setColorAt(1, QColor(0, 90, 160));
  return sky;
}

// The mast from `top` down to `foot` with its cross bar, and three waves on either side of
// its tip.
void PaintAntenna(QPainter& p, QPointF top, double foot, double unit) {
  p.setPen(QPen(QColor(230, 230, 230), unit * 0.35, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(top, QPointF(top.x(), foot));
  p.drawLine(QPointF(top.x() - unit, foot), QPointF(top.x() + unit, foot));
  p.setPen(QPen(QColor(255, 200, 0), unit * 0.3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 1; i <= 3; ++i) {
    const double rad = i * 0.8 * unit;
    const QRectF arc(top.x() - rad, top.y() - rad, 2 * rad, 2 * rad);
    p.drawArc(arc, -45 * 16, 90 * 16);
    p.drawArc(arc, 135 * 16, 90 * 16);
  }
}

}  // namespace

QImage ProductIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size, size);
  p.setPen(Qt::NoPen);
  p.setBrush(Sky(r));
  p.drawRoundedRect(r, size * 0.18, size * 0.18);
  // The waves reach 2.4 units around the tip: a square of 6.4 units holds them with a margin.
  const double unit = size / 6.4;
  PaintAntenna(p, QPointF(r.center().x(), r.top() + 2.6 * unit), r.bottom() - 0.9 * unit, unit);
  return image;
}

QIcon ProductWindowIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(ProductIcon(size)));
  return icon;
}

ProductLogo::ProductLogo(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 80); }

void ProductLogo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();

  p.fillRect(r, Sky(r));

  // Antenna mast with its waves at the left.
  const double unit = r.height() / 10.0;
  PaintAntenna(p, QPointF(r.left() + 2.2 * unit, r.top() + 2.2 * unit), r.bottom() - 1.5 * unit,
               unit);

  // The name, wide and slanted as painted call signs are, with a dark outline.
  const QRectF textArea(r.left() + 4.5 * unit, r.top() + 1.2 * unit, r.width() - 5.2 * unit,
                        5.6 * unit);
  const QString name = QStringLiteral("VXQ-NEWS");
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setItalic(true);
  f.setStretch(QFont::Expanded);
  f.setLetterSpacing(QFont::PercentageSpacing, 108);
  // The slant reaches past the advance of the last letter.
  FitPixelSize(f, name, textArea.width() * 0.95, 4.2 * unit);
  const QFontMetricsF fm(f);
  const double nameWidth = fm.horizontalAdvance(name);
  QPainterPath path;
  path.addText(textArea.left(), textArea.center().y() + fm.capHeight() / 2, f, name);
  p.setPen(QPen(QColor(0, 0, 40), unit * 0.25));
  p.setBrush(QColor(255, 255, 255));
  p.drawPath(path);

  // A stripe under the name and what the program is, as wide as the name.
  const double stripeY = r.top() + 7.0 * unit;
  p.fillRect(QRectF(textArea.left(), stripeY, nameWidth, unit * 0.35), QColor(255, 200, 0));
  const QString what = QStringLiteral("PACKET RADIO BBS CLIENT");
  QFont small("DejaVu Sans");
  small.setBold(true);
  small.setLetterSpacing(QFont::PercentageSpacing, 125);
  FitPixelSize(small, what, nameWidth, 1.3 * unit);
  p.setFont(small);
  p.setPen(QColor(220, 230, 255));
  p.drawText(QRectF(textArea.left(), stripeY + 0.6 * unit, nameWidth, 1.8 * unit),
             Qt::AlignLeft | Qt::AlignVCenter, what);
}

}  // namespace vxq::ui

#include "ui/common/product_logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vxq::ui {

ProductLogo::ProductLogo(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 80); }

void ProductLogo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();

  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(10, 30, 90));
  sky.setColorAt(1, QColor(0, 90, 160));
  p.fillRect(r, sky);

  // Antenna mast with its waves at the left.
  const double unit = r.height() / 10.0;
  const QPointF top(r.left() + 2.2 * unit, r.top() + 2.2 * unit);
  p.setPen(QPen(QColor(230, 230, 230), unit * 0.35, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(top, QPointF(top.x(), r.bottom() - 1.5 * unit));
  p.drawLine(QPointF(top.x() - unit, r.bottom() - 1.5 * unit),
             QPointF(top.x() + unit, r.bottom() - 1.5 * unit));
  p.setPen(QPen(QColor(255, 200, 0), unit * 0.3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 1; i <= 3; ++i) {
    const double rad = i * 0.8 * unit;
    const QRectF arc(top.x() - rad, top.y() - rad, 2 * rad, 2 * rad);
    p.drawArc(arc, -45 * 16, 90 * 16);
    p.drawArc(arc, 135 * 16, 90 * 16);
  }

  // The name, wide and slanted as painted call signs are, with a dark outline.
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setItalic(true);
  f.setStretch(QFont::Expanded);
  f.setLetterSpacing(QFont::PercentageSpacing, 108);
  f.setPixelSize(static_cast<int>(4.2 * unit));
  const QRectF textArea(r.left() + 4.5 * unit, r.top() + 1.2 * unit, r.width() - 5.5 * unit,
                        5.6 * unit);
  QPainterPath path;
  const QFontMetricsF fm(f);
  const QString name = QStringLiteral("VXQ-NEWS");
  const double scale = std::min(1.0, textArea.width() / fm.horizontalAdvance(name));
  f.setPixelSize(static_cast<int>(4.2 * unit * scale));
  const QFontMetricsF fs(f);
  path.addText(textArea.left(), textArea.center().y() + fs.capHeight() / 2, f, name);
  p.setPen(QPen(QColor(0, 0, 40), unit * 0.25));
  p.setBrush(QColor(255, 255, 255));
  p.drawPath(path);

  // Underline stripe and the line under it.
  const double stripeY = r.top() + 7.0 * unit;
  p.fillRect(QRectF(textArea.left(), stripeY, fs.horizontalAdvance(name), unit * 0.35),
             QColor(255, 200, 0));
  QFont small("DejaVu Sans");
  small.setBold(true);
  small.setPixelSize(static_cast<int>(1.3 * unit));
  small.setLetterSpacing(QFont::PercentageSpacing, 130);
  p.setFont(small);
  p.setPen(QColor(220, 230, 255));
  p.drawText(QRectF(textArea.left(), stripeY + 0.6 * unit, textArea.width(), 1.8 * unit),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PACKET RADIO BBS CLIENT"));
}

}  // namespace vxq::ui

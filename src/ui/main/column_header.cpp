/*
 * Draws a label's text itself, shifted left by a stored pixel offset.
 */
#include "ui/main/column_header.h"

#include <QPainter>

namespace vxq::ui {

ColumnHeader::ColumnHeader(QWidget* parent) : QLabel(parent) {}

void ColumnHeader::SetOffset(int pixels) {
  if (pixels == offset_) return;
  offset_ = pixels;
  update();
}

void ColumnHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect text = contentsRect();
  // QLabel's default indent is -1, hence the floor; indent 4 with offset 10 starts 6 pixels left.
  text.setLeft(text.left() + std::max(indent(), 0) - offset_);
  painter.setFont(font());
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, this->text());
}

}  // namespace vxq::ui

#include "ui/main/message_list.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace vxq::ui {

MessageList::MessageList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);  // every line has the same height: quick fills of long lists
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
}

void MessageList::SetHorizontalExtent(int pixels) {
  extent_ = pixels;
  updateGeometries();
}

void MessageList::updateGeometries() {
  QListWidget::updateGeometries();
  if (extent_ <= 0) return;
  // The extent, not the longest line, sets how far the list scrolls sideways: a long title
  // is cut there, as a list box with a set extent does.
  QScrollBar* bar = horizontalScrollBar();
  bar->setRange(0, std::max(0, extent_ - viewport()->width()));
  bar->setPageStep(viewport()->width());
}

void MessageList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit enterPressed();
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace vxq::ui

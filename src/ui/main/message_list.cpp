#include "ui/main/message_list.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace vxq::ui {

namespace {

// Every line is as wide as the extent: the extent, not the longest line, sets how far the
// list scrolls sideways, and a longer title is cut there, as in a list box with a set extent.
class ExtentDelegate : public QStyledItemDelegate {
 public:
  ExtentDelegate(const int& extent, QObject* parent)
      : QStyledItemDelegate(parent), extent_(extent) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return extent_ > 0 ? QSize(extent_, base.height()) : base;
  }

 private:
  const int& extent_;
};

}  // namespace

MessageList::MessageList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);  // every line has the same height: quick fills of long lists
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setItemDelegate(new ExtentDelegate(extent_, this));
}

void MessageList::SetHorizontalExtent(int pixels) {
  extent_ = pixels;
  scheduleDelayedItemsLayout();
}

void MessageList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit enterPressed();
    return;
  }
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    emit deletePressed();
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace vxq::ui

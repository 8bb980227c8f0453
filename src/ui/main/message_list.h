// lstMenu: the message list, one fixed-column line per message, several lines selectable,
// with a horizontal scroll range of its own.
#pragma once

#include <QListWidget>

namespace vxq::ui {

class MessageList : public QListWidget {
  Q_OBJECT
 public:
  explicit MessageList(QWidget* parent = nullptr);

  // The width in pixels the horizontal scroll bar reaches (the list box extent).
  void SetHorizontalExtent(int pixels);
  int HorizontalExtent() const { return extent_; }

 signals:
  void enterPressed();
  void deletePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int extent_ = 0;
};

}  // namespace vxq::ui

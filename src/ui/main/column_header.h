// Label3: the column header above the list. It follows the list's sideways scrolling, so
// that each caption stays over its column.
#pragma once

#include <QLabel>

namespace vxq::ui {

class ColumnHeader : public QLabel {
  Q_OBJECT
 public:
  explicit ColumnHeader(QWidget* parent = nullptr);

  // How far the list is scrolled to the right, in pixels.
  void SetOffset(int pixels);
  int Offset() const { return offset_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int offset_ = 0;
};

}  // namespace vxq::ui

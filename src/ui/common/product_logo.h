// The product picture of the splash and about windows: the name in call-sign lettering under
// an antenna sending waves.
#pragma once

#include <QIcon>
#include <QImage>
#include <QWidget>

namespace vxq::ui {

// The antenna of the picture on its own, square, for the program's icon.
QImage ProductIcon(int size);
// The icon in the sizes a window manager asks for.
QIcon ProductWindowIcon();

class ProductLogo : public QWidget {
  Q_OBJECT
 public:
  explicit ProductLogo(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {360, 120}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace vxq::ui

// The product picture of the splash and about windows: the name in call-sign lettering under
// an antenna sending waves.
#pragma once

#include <QWidget>

namespace vxq::ui {

class ProductLogo : public QWidget {
  Q_OBJECT
 public:
  explicit ProductLogo(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {360, 120}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace vxq::ui

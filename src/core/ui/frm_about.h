// The about box: the product picture, the version and the build.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vxq::ui {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QLabel* lblVersion;
  QPushButton* cmdAbout;
};

}  // namespace vxq::ui

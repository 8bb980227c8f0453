// The directory of the user files, taken into use at the next start.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vxq::ui {

class frmUserDir : public QDialog {
  Q_OBJECT
 public:
  explicit frmUserDir(QWidget* parent = nullptr);

  QLineEdit* txtUserDir;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

}  // namespace vxq::ui

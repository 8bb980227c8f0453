// Deleting the messages older than a number of days.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vxq::ui {

class frmTimeKill : public QDialog {
  Q_OBJECT
 public:
  explicit frmTimeKill(QWidget* parent = nullptr);

  QLineEdit* txtTimeKill;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void Accept();
};

}  // namespace vxq::ui

// The DJL-MB directories: where its mailbox index is, and its automatic upload directory.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vxq::ui {

class frmDJLSetUp : public QDialog {
  Q_OBJECT
 public:
  explicit frmDJLSetUp(QWidget* parent = nullptr);

  QLineEdit* txtDjlDir;
  QLineEdit* txtDjlSpool;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

}  // namespace vxq::ui

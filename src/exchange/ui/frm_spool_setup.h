// The spool (automatic upload) directory and whether its messages go out as the user's own.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vxq::ui {

class frmSpoolSetup : public QDialog {
  Q_OBJECT
 public:
  explicit frmSpoolSetup(QWidget* parent = nullptr);

  QLineEdit* txtSpoolDir;
  QCheckBox* chkSpoolUp;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void Accept();
};

}  // namespace vxq::ui

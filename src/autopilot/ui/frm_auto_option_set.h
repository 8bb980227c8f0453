// The AutoPilot options: sysop mode, deleting personal mail once read, the time limit.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vxq::ui {

class frmAutoOptionSet : public QDialog {
  Q_OBJECT
 public:
  explicit frmAutoOptionSet(QWidget* parent = nullptr);

  QCheckBox* chkSysopMode;
  QCheckBox* chkMailKill;
  QLineEdit* txtTimeLimit;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

}  // namespace vxq::ui

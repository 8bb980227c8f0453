// The AutoPilot settings dialog: the kind of BBS with its list columns, the list command
// form, the read command, the title prompt, where the list starts and how much of it to take.
#pragma once

#include <QDialog>

#include "autopilot/auto_config.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vxq::ui {

class frmAutoConfig : public QDialog {
  Q_OBJECT
 public:
  explicit frmAutoConfig(QWidget* parent = nullptr);

  QComboBox* cboRBBS;
  QLineEdit* txtToCol;
  QLineEdit* txtAtbbsCol;
  QLineEdit* txtCallCol;
  QLineEdit* txtTitleCol;
  QRadioButton* optListCommand[2];
  QLineEdit* txtReadCmd;
  QLineEdit* txtPrompt;
  QLineEdit* txtListCount;
  QLineEdit* txtListNum;
  QPushButton* cmdAutoOption;
  QPushButton* cmdAutoSetOK;
  QPushButton* cmdAutoSetCan;

 private:
  void Show(const AutoConfig& config);
  AutoConfig Boxes() const;
  void KindChosen();
  void Accept();
};

}  // namespace vxq::ui

// The AutoPilot settings dialog: the kind of BBS with its list columns, the list command
// form, the read command, the title prompt, where the list starts and how much of it to take.
#pragma once

#include <QDialog>

#include "autopilot/auto_config.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vxq::ui {

class frmAutoConfig : public QDialog {
  Q_OBJECT
 public:
  explicit frmAutoConfig(QWidget* parent = nullptr);
  // The BBS's lowest message number when it is known: a start number below it is warned of.
  void KnowBbsLowest(long lowest);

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
  QLabel* lblListNum;     // what the number means
  QLabel* lblListNumLow;  // shown while the number is below the BBS's lowest
  QPushButton* cmdAutoOption;
  QPushButton* cmdAutoSetOK;
  QPushButton* cmdAutoSetCan;

 private:
  void Show(const AutoConfig& config);
  AutoConfig Boxes() const;
  void KindChosen();
  void Accept();
  void WarnBelowLowest();

  long bbsLowest_ = 0;
};

}  // namespace vxq::ui

// The timer settings dialog: whether the scheduler starts runs, at which times of day or at
// which interval.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vxq::ui {

class frmTimerSet : public QDialog {
  Q_OBJECT
 public:
  // Filled from the settings; centred over `parent` (the main window) when there is one.
  explicit frmTimerSet(QWidget* parent = nullptr);

  QCheckBox* chkTimerOn;
  QRadioButton* optTimerMode[2];
  QGroupBox* fraTimer;   // the times of day
  QGroupBox* fraTimer1;  // the interval
  QLineEdit* txtStartHour;
  QLineEdit* txtEndHour;
  QLineEdit* txtMinutes;
  QLineEdit* txtIntervalMinutes;
  QLabel* lblTimer[4];  // the words between the three time boxes
  QLabel* lblInterval;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 private:
  void ModeChosen();
  void TimerOnClicked();
  void Ok();
};

}  // namespace vxq::ui

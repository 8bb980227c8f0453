// The setup dialog: the station (call sign, home BBS, name, time zone), the line, the
// operating mode, the message directory and the external editor, on five tab pages. It is
// also the first start's set-up.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vxq::ui {

class DirList;

class frmSetup : public QDialog {
  Q_OBJECT
 public:
  // Filled from the settings record (reloaded just before by LoadSettings).
  explicit frmSetup(QWidget* parent = nullptr);

  // The file chooser of the browse button; tests put their own here. Empty: cancelled.
  std::function<std::optional<QString>(const QString& startDir)> chooseEditor;

  QTabWidget* tabSetup;
  QGroupBox* fraPage[5];
  QPushButton* cmdOK[5];
  QPushButton* cmdCancel[5];
  // Personal.
  QLabel* lblMyCall;
  QLabel* lblFwdCall;
  QLabel* lblMyName;
  QLabel* lblTimeZone;
  QLineEdit* txtMyCall;
  QLineEdit* txtFwdCall;
  QLineEdit* txtMyName;
  QComboBox* cboTimeZone;
  // The interface language: choosing one puts the dialog in it at once; OK keeps it.
  QGroupBox* fraLanguage;
  QRadioButton* optLanguage[2];
  // Communication.
  QGroupBox* fraLink;
  QRadioButton* optLink[2];
  QLabel* lblBaud;
  QComboBox* cboBaud;
  QGroupBox* fraPort;
  QRadioButton* optPort[4];
  QLabel* lblDevice;
  QComboBox* cboDevice;  // `Device`: a device of the host, tcp:, agw: or kiss: (link_device.h)
  QGroupBox* fraFlow;
  QRadioButton* optFlow[2];
  QLabel* lblSendDelay;
  QLineEdit* txtSendDelay;
  QGroupBox* fraTimeOut;
  QLabel* lblSendTimeOut;
  QLabel* lblRcvTimeOut;
  QComboBox* cboSendTimeOut;
  QComboBox* cboRcvTimeOut;
  // Mode.
  QRadioButton* optMode[4];
  // Directory.
  QLineEdit* txtMsgDir;
  QComboBox* drvMsg;
  DirList* dirMsg;
  // External program.
  QLabel* lblEditor;
  QLineEdit* txtEditor;
  QPushButton* cmdEditor;

 public slots:
  // Cancel, Escape and the close box.
  void reject() override;

 private:
  QWidget* PersonalPage();
  QWidget* CommunicationPage();
  QWidget* ModePage();
  QWidget* DirectoryPage();
  QWidget* EditorPage();
  void SetCaptions();
  void SetTabOrders();
  void Fill();
  void FillDirectory(const QString& dir);
  void DriveChosen(int index);
  void Browse();
  void Ok();

  QButtonGroup* linkGroup_;
  QButtonGroup* portGroup_;
  QButtonGroup* flowGroup_;
  QButtonGroup* modeGroup_;
  QButtonGroup* languageGroup_;
  int languageAtOpen_ = 0;  // given back by Cancel
  bool filling_ = false;
};

}  // namespace vxq::ui

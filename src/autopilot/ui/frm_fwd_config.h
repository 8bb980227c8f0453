// The connection settings dialog: the eight steps of the connect script, each a text with
// Send or Rcv, read from and written to "CONNECT.VXQ".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vxq::ui {

class frmFWDConfig : public QDialog {
  Q_OBJECT
 public:
  explicit frmFWDConfig(QWidget* parent = nullptr);

  QLineEdit* txtConnect1[8];
  // Element 2i is the row's "Send", element 2i + 1 its "Rcv".
  QRadioButton* Option3D1[16];
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void Accept();
};

}  // namespace vxq::ui

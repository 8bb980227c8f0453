// The question when a file to save exists: overwrite, add or cancel.
#pragma once

#include <QDialog>

#include "compose/hand_off.h"

class QLabel;
class QPushButton;

namespace vxq::ui {

class frmFileExist : public QDialog {
  Q_OBJECT
 public:
  explicit frmFileExist(QWidget* parent = nullptr);

  FileExistChoice choice = FileExistChoice::Cancel;
  QLabel* lblText;
  QPushButton* cmdOver;
  QPushButton* cmdAdd;
  QPushButton* cmdCancel;
};

}  // namespace vxq::ui

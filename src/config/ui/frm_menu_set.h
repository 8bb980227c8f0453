// The user's own entries of the main window's list selector: a label and the To, @BBS and
// sender patterns of each, added, changed and deleted in the table of the run.
#pragma once

#include <QDialog>

#include "config/list_menu.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vxq::ui {

class frmMenuSet : public QDialog {
  Q_OBJECT
 public:
  explicit frmMenuSet(QWidget* parent = nullptr);

  QComboBox* cboLabel;
  QLineEdit* txtToField;
  QLineEdit* txtAtbbs;
  QLineEdit* txtCall;
  QPushButton* cmdAdd;
  QPushButton* cmdChange;
  QPushButton* cmdDelete;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void ShowEntry(int index);
  bool Refused(ListMenuEdit result);
  void Add();
  void Change();
  void Delete();

  int current_ = -1;  // the entry the boxes belong to
};

}  // namespace vxq::ui

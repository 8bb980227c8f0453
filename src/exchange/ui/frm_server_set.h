// The archive settings: the switch and the table of output files, each with the To, @BBS and
// sender patterns of the messages copied to it.
#pragma once

#include <QDialog>
#include <vector>

#include "exchange/archive_table.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vxq::ui {

class frmServerSet : public QDialog {
  Q_OBJECT
 public:
  explicit frmServerSet(QWidget* parent = nullptr);

  const std::vector<ArchiveEntry>& Table() const { return table_; }

  QCheckBox* chkServer;
  QListWidget* lstServer;
  QLineEdit* txtToField;
  QLineEdit* txtAtbbs;
  QLineEdit* txtCall;
  QPushButton* cmdChange;
  QPushButton* cmdDelete;
  QPushButton* cmdAdd;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void Select(int row);
  void Selected();
  void Change();
  void Delete();
  void Add();

  std::vector<ArchiveEntry> table_;
};

}  // namespace vxq::ui

// One new archive entry: the output file and the three patterns.
#pragma once

#include <QDialog>
#include <vector>

#include "exchange/archive_table.h"

class QLineEdit;
class QPushButton;

namespace vxq::ui {

class frmServerSet1 : public QDialog {
  Q_OBJECT
 public:
  frmServerSet1(const std::vector<ArchiveEntry>& table, QWidget* parent = nullptr);

  // The entry as OK accepted it.
  const ArchiveEntry& Entry() const { return entry_; }

  QLineEdit* txtOutFile;
  QLineEdit* txtToField;
  QLineEdit* txtAtbbs;
  QLineEdit* txtCall;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void Accept();

  const std::vector<ArchiveEntry>& table_;
  ArchiveEntry entry_;
};

}  // namespace vxq::ui

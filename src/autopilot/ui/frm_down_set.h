// The download settings: the ordered list of receive and reject rules, edited through the
// rule dialog and saved to the rule file by OK.
#pragma once

#include <QDialog>
#include <vector>

#include "autopilot/download_rules.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vxq::ui {

class frmDownSet : public QDialog {
  Q_OBJECT
 public:
  explicit frmDownSet(QWidget* parent = nullptr);

  // The rules as listed now.
  const std::vector<DownloadRule>& Rows() const { return rows_; }
  // Opens the rule dialog; tests replace it to answer without a modal window. Empty: the
  // dialog was cancelled.
  std::function<std::optional<DownloadRule>(const std::vector<DownloadRule>& rows, int changed)>
      editRule;

  QTableWidget* grdDownLoad;
  QLineEdit* txtMaxKB;  // `AutoPilot` `DownloadMaxKB`
  QPushButton* cmdAdd;
  QPushButton* cmdChange;
  QPushButton* cmdDelete;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void ShowRows(int select);
  int Selected() const;
  void SelectionChanged();
  void Edit(int changed);
  void Delete();

  std::vector<DownloadRule> rows_;
  // Rules of the file beyond the rows the grid shows: not shown, but written back by OK.
  std::vector<DownloadRule> unshown_;
};

}  // namespace vxq::ui

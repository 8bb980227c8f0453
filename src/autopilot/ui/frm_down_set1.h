// One download rule, added or changed: receive or reject and the four patterns.
#pragma once

#include <QDialog>
#include <vector>

#include "autopilot/download_rules.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vxq::ui {

class frmDownSet1 : public QDialog {
  Q_OBJECT
 public:
  // `changed` is the row being changed, or -1 to add a rule.
  frmDownSet1(const std::vector<DownloadRule>& rows, int changed, QWidget* parent = nullptr);

  // The rule as OK accepted it.
  const DownloadRule& Rule() const { return rule_; }

  QRadioButton* optReceive;
  QRadioButton* optReject;
  QLineEdit* txtToField;
  QLineEdit* txtAtbbs;
  QLineEdit* txtCall;
  QLineEdit* txtTitle;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void Accept();

  const std::vector<DownloadRule>& rows_;
  bool adding_;
  DownloadRule rule_;
};

}  // namespace vxq::ui

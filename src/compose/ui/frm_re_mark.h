// The quote mark of a reply: ">", the sender and ">", the sender's suffix and ">", or none.
#pragma once

#include <QDialog>

#include "compose/compose_flow.h"

class QPushButton;
class QRadioButton;

namespace vxq::ui {

class frmReMark : public QDialog {
  Q_OBJECT
 public:
  explicit frmReMark(const QuoteChoices& choices, QWidget* parent = nullptr);

  // OK: the first chosen of the four decides `QuoteMark`.
  void Ok();

  QRadioButton* optReMark[4];
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

}  // namespace vxq::ui

/*
 * Edits the connect script as a fixed number of rows, each with a text and a choice between Send
 * and Rcv. The constructor fills the rows from the user's script file, and OK turns them back into
 * steps and writes that file. Row number is step number, and the first empty row marks the end of
 * the script.
 */
#include "autopilot/ui/frm_fwd_config.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "autopilot/connect_script.h"
#include "core/log.h"
#include "core/services.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmFWDConfig::frmFWDConfig(QWidget* parent) : QDialog(parent) {
  Trace("frmFWDConfig_Load");
  setObjectName("frmFWDConfig");
  const bool english = AppSettings().Language == 1;
  setWindowTitle(QString::fromUtf8(english ? "Connect Setting" : "接続設定"));
  auto* grid = new QGridLayout;
  for (int row = 0; row < kConnectScriptRows; ++row) {
    txtConnect1[row] = new QLineEdit(this);
    txtConnect1[row]->setObjectName(QStringLiteral("txtConnect1_%1").arg(row));
    txtConnect1[row]->setMinimumWidth(280);
    // All the radio buttons have the dialog as parent, so without a group for each row Qt would
    // allow a single checked one in the whole dialog.
    auto* kind = new QButtonGroup(this);
    for (int k = 0; k < 2; ++k) {
      // Row r owns buttons 2r (Send) and 2r + 1 (Rcv), so row 3 has 6 and 7. The reference makes
      // the assignment land in the member array.
      QRadioButton*& option = Option3D1[2 * row + k];
      option = new QRadioButton(k == 0 ? QStringLiteral("Send") : QStringLiteral("Rcv"), this);
      option->setObjectName(QStringLiteral("Option3D1_%1").arg(2 * row + k));
      kind->addButton(option);
      grid->addWidget(option, row, 1 + k);
    }
    // Rows that the script does not fill keep this choice.
    Option3D1[2 * row]->setChecked(true);
    grid->addWidget(txtConnect1[row], row, 0);
  }
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QString::fromUtf8(english ? "Cancel" : "ｷｬﾝｾﾙ"), this);
  cmdCancel->setObjectName("cmdCancel");
  connect(cmdOK, &QPushButton::clicked, this, &frmFWDConfig::Accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  ConnectScript script;
  // If the script cannot be read, the rows simply stay empty. The bound on the rows keeps a longer
  // script from running past the arrays.
  if (ReadConnectScript(UserFile(kConnectScriptName), script)) {
    for (size_t row = 0; row < script.steps.size() && row < kConnectScriptRows; ++row) {
      txtConnect1[row]->setText(ToQt(script.steps[row].text));
      Option3D1[2 * row + (script.steps[row].Receives() ? 1 : 0)]->setChecked(true);
    }
  }
  adjustSize();
  CentreOnScreen(this);
}

void frmFWDConfig::Accept() {
  Trace("frmFWDConfig_OK");
  std::vector<ConnectStep> steps;
  for (int row = 0; row < kConnectScriptRows; ++row) {
    // With rows 0 and 1 filled, 2 empty and 3 filled, two steps are saved. A row holding just
    // blanks is not empty and counts as a step.
    if (txtConnect1[row]->text().isEmpty()) break;
    steps.push_back(
        {Option3D1[2 * row]->isChecked() ? "S" : "R", FromQt(txtConnect1[row]->text())});
  }
  // A failed write keeps the dialog open with its rows intact.
  if (!Written(WriteConnectScript(UserFile(kConnectScriptName), steps))) return;
  accept();
}

}  // namespace vxq::ui

// The settings dialogs that the menus and the list menu button open.
#include <QComboBox>

#include "autopilot/ui/frm_auto_config.h"
#include "compose/ui/frm_list_next.h"
#include "config/ui/frm_menu_set.h"
#include "config/ui/frm_time_kill.h"
#include "config/ui/frm_user_dir.h"
#include "exchange/ui/frm_down_set.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

namespace {

template <typename Dialog>
std::function<void()> Opens(QWidget* parent) {
  return [parent] {
    Dialog dialog(parent);
    dialog.exec();
  };
}

}  // namespace

void frmMain::InstallDialogs() {
  SetCommand("mnuAutoPilotConfig", Opens<frmAutoConfig>(this));
  SetCommand("mnuDownLoad", Opens<frmDownSet>(this));
  SetCommand("mnuDownset", Opens<frmListNext>(this));
  SetCommand("mnuUserDir", Opens<frmUserDir>(this));
  SetCommand("mnuTimeKill", [this] {
    frmTimeKill dialog(this);
    if (dialog.exec() == QDialog::Accepted) ListBuild("!K");
  });
  SetCommand("cmdMenuSet", [this] {
    frmMenuSet dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    ShowListMenuLabels();
    cboList->setCurrentIndex(0);
  });
}

}  // namespace vxq::ui

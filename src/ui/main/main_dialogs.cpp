// The settings dialogs that the menus and the list menu button open.
#include "autopilot/ui/frm_auto_config.h"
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

void frmMain::InstallDialogs() { SetCommand("mnuAutoPilotConfig", Opens<frmAutoConfig>(this)); }

}  // namespace vxq::ui

#include "ui/main/setup_commands.h"

#include "autopilot/ui/frm_timer_set.h"
#include "config/settings.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

void InstallSetupCommands(frmMain& window) {
  window.SetCommand("mnuTimer", [&window] {
    frmTimerSet dialog(&window);
    dialog.exec();
  });
  // The settings are read again, then the dialog shows them (SetupDialogHook).
  window.SetCommand("mnuConfig", [] { LoadSettings(true); });
}

}  // namespace vxq::ui

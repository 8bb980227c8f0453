// The setup menu's dialogs of the station and the schedule: the setup dialog (mnuConfig) and
// the timer settings (mnuTimer).
#pragma once

namespace vxq::ui {

class frmMain;

void InstallSetupCommands(frmMain& window);

}  // namespace vxq::ui

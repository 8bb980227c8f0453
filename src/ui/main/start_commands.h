// The engine's communication runs behind the main window's start commands.
#pragma once

namespace vxq::ui {

class frmMain;

// AutoPilot and forwarding starts, and the time limit's way to enable the start command again.
void InstallStartCommands(frmMain& window);

}  // namespace vxq::ui

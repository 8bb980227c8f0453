// The engine's communication runs behind the main window's start commands.
#pragma once

namespace vxq::ui {

class frmMain;
class frmTimer;

// The AutoPilot and forwarding starts behind their commands; the timer window's tmrAuto as
// the run's time limit, which enables the start command again when it strikes.
void InstallStartCommands(frmMain& window, frmTimer& timers);
// Takes the engine's hooks back (the windows are going away).
void RemoveStartCommands();

}  // namespace vxq::ui

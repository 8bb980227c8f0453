// The engine's operations behind main window commands and the timer window's minute.
#pragma once

namespace vxq::ui {

class frmMain;
class frmTimer;

// The AutoPilot and forwarding starts and the spool output behind their commands; the time
// limit's tick and the scheduler's minute on the timer window's (the engine's calls back
// into the windows are the desktop hooks).
void InstallEngineCommands(frmMain& window, frmTimer& timers);

}  // namespace vxq::ui

// The engine's operations behind main window commands and the timer window's minute.
#pragma once

namespace vxq::ui {

class frmMain;
class frmTimer;

// The AutoPilot and forwarding starts and the spool output behind their commands; the timer
// window's tmrAuto as the run's time limit, which enables the start command again when it
// strikes; the scheduler (clock, spool tick, scheduled starts) on the timer window's minute.
void InstallEngineCommands(frmMain& window, frmTimer& timers);
// Takes the engine's hooks back (the windows are going away).
void RemoveEngineCommands();

}  // namespace vxq::ui

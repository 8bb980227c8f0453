// Starting an AutoPilot run, as the main window's AutoPilot command and the scheduler do.
#pragma once

#include <functional>

namespace vxq {

enum class AutoStartResult {
  Busy,      // a run is already in progress (`InComm`)
  NotSetUp,  // no connect script, or the AutoPilot columns were never set
  Failed,    // the run ended on a failure (or `TermBusy` refused it)
  Ended,     // "オートパイロット正常終了"
};

// The start checks, then the run, then `tmrAuto` off. A missing "CONNECT.VXQ" or a missing
// `ToFieldColum` is reported to the user (and the latter opens the AutoPilot settings
// dialog) instead of a run.
AutoStartResult AutoPilotStart();

// The starter: `InComm` set for the run and cleared after it; refuses while it is set.
AutoStartResult StartAutoPilotRun();

// How the windows open the AutoPilot settings dialog (frmAutoConfig) modally.
void SetAutoConfigHook(std::function<void()> open);

}  // namespace vxq

// The runs that `vxq schedule --run` and `vxq serve` start without a person at a window: each
// says on its output lines how it started and how it ended, and compacts the store after it.
#pragma once

#include <string>

#include "cli/stop_signal.h"

namespace vxq::cli {

// The waits of a verb that runs until SIGINT or SIGTERM: the stop signal ends a run in
// progress as the abort button does, the time limit and the scheduler's minute tick in the
// waits, and `VXQ_CLOCK_SCALE` makes the clock faster. Installed once; the stop pump is
// returned so that the verb can watch a descriptor of its own as well.
StopPump& InstallStoppablePumps();
// As the abort button: the indicators off, the link dropped, every wait ended.
void AbortRun();
// After each run, as `vxq autopilot` and `vxq forward` end: the new marks reach "FILE.IDX".
void CompactIfChanged();
// One AutoPilot run or forwarding exchange; `how` says who started it ("scheduled").
// The line that tells how it ended (engine bytes).
std::string AutoPilotRun(const char* how);
std::string ForwardRun(const char* how);
// The schedule's description as `vxq schedule` prints it.
void PrintSchedule();

}  // namespace vxq::cli

// vxq autopilot: one AutoPilot run without a window, for cron or a systemd timer.
#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "cli/verbs.h"
#include "core/clock.h"
#include "core/services.h"
#include "core/state.h"
#include "store/compaction.h"

namespace vxq::cli {

namespace {

int AutopilotVerb(Invocation& inv) {
  if (!inv.args.empty()) {
    PrintError("usage: vxq [--settings FILE] [--monitor] autopilot");
    return 2;
  }
  StartEngine(inv);
  // No window timer here: the time limit ticks in the waits.
  static PollPump poll;
  static TimerPump pump(poll);
  InstallServices(nullptr, nullptr, &pump);
  OpenStoreForWriting();
  const AutoStartResult r = StartAutoPilotRun();
  // As at the end of the program: the new statuses reach "FILE.IDX".
  int status = r == AutoStartResult::Ended ? 0 : 1;
  if (AppState().StoreChanged && CompactStore() != 0) status = 1;
  return status;
}

Verb autopilot("autopilot", "autopilot            one AutoPilot run (exit 0 after a normal end)",
               AutopilotVerb);

}  // namespace

}  // namespace vxq::cli

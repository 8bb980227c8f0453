// vxq schedule: the schedule of section Timer, and the scheduler itself without a window.
#include <string>

#include "autopilot/scheduler.h"
#include "cli/scheduled_runs.h"
#include "cli/stop_signal.h"
#include "cli/verbs.h"
#include "config/settings.h"
#include "core/services.h"
#include "core/state.h"
#include "exchange/spool.h"

namespace vxq::cli {

namespace {

const char* const kUsage = "schedule [--run]";

int RunSchedule(Invocation& inv) {
  inv.timeStamps = true;
  StartEngine(inv);
  InstallStoppablePumps();
  // The writer of the store for as long as it runs: the desktop program and other verbs that
  // would write it are refused meanwhile.
  OpenStoreForWriting();
  SetSchedulerHooks({.spoolTick = SpoolTick,
                     .startAutoPilot = [] { AutoPilotRun("scheduled"); },
                     .startForward = [] { ForwardRun("scheduled"); }});
  SchedulerEnable(true);
  PrintSchedule();
  while (!StopRequested()) Pump().Wait(-1, kSchedulerInterval);
  SchedulerEnable(false);
  SetSchedulerHooks({});
  CompactIfChanged();
  Ui().ShowNotice("stopped");
  return AppState().StoreChanged ? 1 : 0;
}

int ScheduleVerb(Invocation& inv) {
  if (WantsHelp(inv, "[--monitor] schedule [--run]",
                "Prints the schedule (section Timer). --run runs the scheduler until SIGINT or "
                "SIGTERM: the spool tick every minute and the mode's run at each due time, each "
                "line of output with its time"))
    return 0;
  if (inv.args.size() == 1 && inv.args[0] == "--run") return RunSchedule(inv);
  if (!inv.args.empty()) {
    PrintError(std::string("usage: vxq ") + kUsage);
    return 2;
  }
  StartEngine(inv);
  PrintSchedule();
  return 0;
}

const Verb scheduleVerb("schedule", kUsage, "print the schedule; --run: run it until stopped",
                        ScheduleVerb);

}  // namespace

}  // namespace vxq::cli

// vxq schedule: the schedule of section Timer, and the scheduler itself without a window.
#include <string>

#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "autopilot/connect.h"
#include "autopilot/scheduler.h"
#include "cli/fast_clock.h"
#include "cli/stop_signal.h"
#include "cli/verbs.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/state.h"
#include "exchange/spool.h"
#include "forward/fwd_start.h"
#include "link/line.h"
#include "store/compaction.h"

namespace vxq::cli {

namespace {

const char* const kUsage = "schedule [--run]";

// As the abort button: the indicators off, the link dropped, every wait ended.
void AbortRun() {
  RecordForcedStop();
  ComStatusOff();
  DisconnectLineInUse();
  if (Line* link = LineInUse()) link->ComClose();
  AppState().ComActive = false;
}

// After each run, as `vxq autopilot` and `vxq forward` end: the new marks reach "FILE.IDX".
void CompactIfChanged() {
  if (!AppState().StoreChanged) return;
  if (CompactStore() == 0) AppState().StoreChanged = false;
}

// The description without its last line end (Print adds one).
void PrintSchedule() {
  std::string text = ScheduleDescription();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  Print(text);
}

void Started(const char* what) { Ui().ShowNotice(std::string("scheduled ") + what); }

void AutoPilotRun() {
  Started("AutoPilot run");
  switch (StartAutoPilotRun()) {
    case AutoStartResult::Ended:
      Ui().ShowNotice("AutoPilot run ended normally");
      break;
    case AutoStartResult::NotSetUp:
      Ui().ShowNotice("AutoPilot run not started: not set up");
      break;
    case AutoStartResult::Busy:
    case AutoStartResult::Failed:
      Ui().ShowNotice("AutoPilot run failed");
      break;
  }
  CompactIfChanged();
}

void ForwardRun() {
  Started("forwarding exchange");
  const FwdEnd end = FwdStart({});
  Ui().ShowNotice(end == FwdEnd::Normal     ? "forwarding exchange ended normally"
                  : end == FwdEnd::NoScript ? "forwarding exchange not started: no connect script"
                                            : "forwarding exchange failed");
  CompactIfChanged();
}

int RunSchedule(Invocation& inv) {
  inv.timeStamps = true;
  StartEngine(inv);
  static ScaledClock fast(ClockScaleFromEnvironment());
  static PollPump poll;
  static StopPump stop(poll, [] {
    Ui().ShowNotice("stopping");
    if (AppState().InComm) AbortRun();
  });
  static ScaledPump scaled(stop, fast.Scale());
  // No window timers here: the time limit and the scheduler's minute tick in the waits.
  static TimerPump pump(scaled);
  if (fast.Scale() > 1)
    InstallServices(nullptr, &fast, &pump);
  else
    InstallServices(nullptr, nullptr, &pump);
  CatchStopSignals();
  // The writer of the store for as long as it runs: the desktop program and other verbs that
  // would write it are refused meanwhile.
  OpenStoreForWriting();
  SetSchedulerHooks(
      {.spoolTick = SpoolTick, .startAutoPilot = AutoPilotRun, .startForward = ForwardRun});
  SchedulerEnable(true);
  PrintSchedule();
  while (!StopRequested()) pump.Wait(-1, kSchedulerInterval);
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

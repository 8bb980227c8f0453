/*
 * Runs AutoPilot and forwarding unattended and lets a stop signal break into their waits. A run
 * shows a notice at its start and end, compacts a changed store and returns its closing line.
 * AbortRun is called from inside a wait, while the run it ends is still on the stack.
 */
#include "cli/scheduled_runs.h"

#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "autopilot/connect.h"
#include "autopilot/scheduler.h"
#include "cli/fast_clock.h"
#include "cli/verbs.h"
#include "core/indicators.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/state.h"
#include "forward/fwd_start.h"
#include "link/line.h"
#include "store/compaction.h"

namespace vxq::cli {

StopPump& InstallStoppablePumps() {
  static ScaledClock fast(ClockScaleFromEnvironment());
  static PollPump poll;
  // With no communication in progress the notice is enough: the verb's own loop sees StopRequested
  // and ends.
  static StopPump stop(poll, [] {
    Ui().ShowNotice("stopping (" + StopSignalName() + ")");
    if (!AppState().InComm) return;
    RecordStopSignal(StopSignalName());
    AbortRun();
  });
  // Waits pass from TimerPump through ScaledPump and StopPump to PollPump. The objects are static
  // because their addresses outlive this call.
  static ScaledPump scaled(stop, fast.Scale());
  // No window timers here: the time limit and the scheduler's minute tick in the waits.
  static TimerPump pump(scaled);
  if (fast.Scale() > 1)
    InstallServices(nullptr, &fast, &pump);
  else
    InstallServices(nullptr, nullptr, &pump);
  CatchStopSignals();
  return stop;
}

void AbortRun() {
  RecordForcedStop();
  ComStatusOff();
  DisconnectLineInUse();
  // Looked up after the disconnect, and null when no line is in use.
  if (Line* link = LineInUse()) link->ComClose();
  AppState().ComActive = false;
}

void CompactIfChanged() {
  if (!AppState().StoreChanged) return;
  // A failed compaction leaves the flag set, so the next call tries again and a verb that ends
  // meanwhile can exit with 1.
  if (CompactStore() == 0) AppState().StoreChanged = false;
}

void PrintSchedule() {
  std::string text = ScheduleDescription();
  // Print adds a newline itself.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  Print(text);
}

namespace {

std::string Ended(const std::string& what) {
  Ui().ShowNotice(what);
  return what;
}

}  // namespace

std::string AutoPilotRun(const char* how) {
  Ui().ShowNotice(std::string(how) + " AutoPilot run");
  std::string end;
  switch (StartAutoPilotRun()) {
    case AutoStartResult::Ended:
      end = Ended("AutoPilot run ended normally");
      break;
    case AutoStartResult::NotSetUp:
      end = Ended("AutoPilot run not started: not set up");
      break;
    case AutoStartResult::Busy:
      end = Ended("AutoPilot run failed: the line is in use");
      break;
    case AutoStartResult::Failed:
      end = Ended("AutoPilot run failed: " + FailureLine());
      break;
  }
  // Follows the closing notice, so FailureLine has already described the run and not the
  // compaction.
  CompactIfChanged();
  return end;
}

std::string ForwardRun(const char* how) {
  Ui().ShowNotice(std::string(how) + " forwarding exchange");
  const FwdEnd end = FwdStart({});
  const std::string text =
      Ended(end == FwdEnd::Normal     ? "forwarding exchange ended normally"
            : end == FwdEnd::NoScript ? "forwarding exchange not started: no connect script"
                                      : "forwarding exchange failed: " + FailureLine());
  CompactIfChanged();
  return text;
}

}  // namespace vxq::cli

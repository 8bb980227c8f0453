// `tmrScadule`, the once-a-minute scheduler: it refreshes the clock, takes over one spool
// file, and starts the operating mode's run at the listed times of day (schedule kind 0) or
// every `IntervalMinutes` minutes (kind 1).
//
// The desktop program's timer window calls SchedulerTick each minute; front ends without a
// window let the engine keep the minute (SchedulerEnable) and wait through TimerPump.
#pragma once

#include <functional>
#include <string>

#include "core/clock.h"

namespace vxq {

inline constexpr Millis kSchedulerInterval{60000};

// What a tick starts and shows, wired by the program. Each starter runs one whole run and
// holds `InComm` while it does (the starters of the AutoPilot and forwarding commands); the
// scheduler starts nothing without one.
struct SchedulerHooks {
  std::function<void()> showClock = {};       // the main window's clock panel
  std::function<void()> spoolTick = {};       // one file of the spool directory (SpoolTick)
  std::function<void()> startAutoPilot = {};  // modes "AUTO" and "ATERM"
  std::function<void()> startForward = {};    // mode "FWD"
};
void SetSchedulerHooks(SchedulerHooks hooks);

// One minute: counts it, shows the clock, runs the spool tick and, when the timer switch is
// "ON", no run is in progress and the mode is not "DJLMB", starts a run that is due.
//
// Deviations that keep a long-running station sound:
// - The spool tick waits while a run is in progress (the ticks keep coming during a run's
//   waits) and takes its file at the first tick after it: the run walks the message table
//   that a stored spool message would grow under it.
// - A listed time starts at most one run, even when two ticks fall into its minute (a late
//   tick followed by an early one, or the wall clock set back).
// - A due start while the terminal holds the port (`TermBusy`) is not made: it waits for the
//   next listed time, or for a whole interval (the count starts again), as a start from the
//   window would be refused.
void SchedulerTick();

// The minute count of schedule kind 1: it grows by one each tick, starts again at 0 when an
// interval start is made, and stays at 32767 once there (a count that wrapped would put the
// next interval start off by weeks); a longer interval counts as 32767 minutes.
int SchedulerCount();

// The engine's own minute for front ends without a window timer: the first tick one interval
// from now, then every interval, also during the waits of a run.
void SchedulerEnable(bool enabled);
bool SchedulerEnabled();
// Ticks that are due by the engine clock, at most one per call (a station that slept through
// many minutes ticks once). TimerPump calls it.
void RunDueSchedulerTick();
// The time of the next tick by the monotonic clock (only meaningful while enabled).
Millis NextSchedulerTick();

// The program start state: count 0, no engine minute, no hooks.
void ResetScheduler();

// `vxq schedule`'s description: whether the schedule is on, its kind, then each listed time
// as "hh:mm" or "every N minutes", one a line.
std::string ScheduleDescription();

}  // namespace vxq

/*
 * Decides once a minute whether a run is due and hands it to the hook of the current operating
 * mode. RunDueSchedulerTick or an outside timer calls SchedulerTick, which counts the minute, asks
 * StartDue and then calls StartRun. The count, the last listed start and the hooks are state
 * shared by the whole process, so the hooks must be set before a tick can start anything.
 */
#include "autopilot/scheduler.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/state.h"

namespace vxq {

namespace {

constexpr int kMostMinutes = std::numeric_limits<short>::max();

SchedulerHooks hooks;
int count = 0;
bool enabled = false;
Millis nextTick{0};
// The minute ("yyyymmddhhmm") of the last start at a listed time.
std::string lastListedStart;

std::string Formatted(const std::tm& tm, const char* format) {
  char text[32];
  std::strftime(text, sizeof text, format, &tm);
  return text;
}

bool Listed(const std::string& hhmm) {
  const std::vector<std::string>& list = AppSettings().Schedule;
  // A "-1" ends the list early, and entries after the 24th are not looked at; ScheduleDescription
  // keeps the same limits.
  for (size_t n = 0; n < list.size() && n < 24; ++n) {
    if (list[n] == "-1") break;
    if (list[n] == hhmm) return true;
  }
  return false;
}

// Whether a run is due at this tick; a kind 1 start sets the count back.
bool StartDue(const std::tm& now) {
  if (AppSettings().TimerMode == 1) {
    // An interval beyond what the count can reach is its maximum.
    if (count < std::min(AppSettings().IntervalMinutes, kMostMinutes)) return false;
    count = 0;
    return true;
  }
  if (AppSettings().TimerMode != 0 || !Listed(Formatted(now, "%H:%M"))) return false;
  // The date is part of the mark, so the same listed time is due again the next day.
  const std::string minute = Formatted(now, "%Y%m%d%H%M");
  if (minute == lastListedStart) return false;
  lastListedStart = minute;
  return true;
}

void StartRun() {
  if (ForwardMode()) {
    if (!hooks.startForward) return;
    hooks.startForward();
    AppState().StoreChanged = true;
  } else if (hooks.startAutoPilot) {
    hooks.startAutoPilot();
  }
}

}  // namespace

void SetSchedulerHooks(SchedulerHooks h) { hooks = std::move(h); }

void SchedulerTick() {
  Trace("tmrScadule_Timer");
  // Counting comes before the early returns below, so minutes spent in a run count too; an
  // interval that elapses meanwhile is due at the first tick after the run.
  if (count < kMostMinutes) ++count;
  if (hooks.showClock) hooks.showClock();
  if (!AppState().InComm && hooks.spoolTick) hooks.spoolTick();
  if (AppSettings().TimerEnable != "ON" || AppState().InComm || DjlMode()) return;
  const std::tm now = LocalTime(Clk());
  // StartDue stands first because it uses up the due start, even when TermBusy then prevents the
  // run.
  if (!StartDue(now) || AppState().TermBusy) return;
  StartRun();
}

int SchedulerCount() { return count; }

void SchedulerEnable(bool on) {
  enabled = on;
  if (on) nextTick = Clk().Monotonic() + kSchedulerInterval;
}

bool SchedulerEnabled() { return enabled; }
Millis NextSchedulerTick() { return nextTick; }

void RunDueSchedulerTick() {
  const Millis now = Clk().Monotonic();
  if (!enabled || now < nextTick) return;
  // Moved on before the tick, because a run started in it can come back here during its waits.
  nextTick += kSchedulerInterval;
  // Skips missed minutes: due at 60000 and called at 250000, the next tick would be 120000,
  // already past, so it becomes 310000.
  if (nextTick <= now) nextTick = now + kSchedulerInterval;
  SchedulerTick();
}

void ResetScheduler() {
  hooks = {};
  count = 0;
  enabled = false;
  lastListedStart.clear();
}

std::string ScheduleDescription() {
  const Settings& s = AppSettings();
  std::string text = s.TimerEnable == "ON" ? "schedule on\n" : "schedule off\n";
  if (DjlMode()) text += "mode DJLMB: no run is started\n";
  if (s.TimerMode == 1)
    return text + "every " + std::to_string(s.IntervalMinutes) +
           (s.IntervalMinutes == 1 ? " minute\n" : " minutes\n");
  if (s.TimerMode != 0)
    return text + "schedule kind " + std::to_string(s.TimerMode) + ": no run is started\n";
  text += "at the listed times:\n";
  for (size_t n = 0; n < s.Schedule.size() && n < 24 && s.Schedule[n] != "-1"; ++n)
    text += s.Schedule[n] + "\n";
  return text;
}

}  // namespace vxq

/*
 * Counts the minutes of a run and drops the line when the limit is reached. Without a window
 * timer, RunDueTimers compares the monotonic clock with nextTick, and TimerPump calls it before
 * and after each wait. With a window timer installed, enabled stays false, so the same minute is
 * not counted twice.
 */
#include "autopilot/auto_timer.h"

#include <algorithm>
#include <limits>

#include "autopilot/connect.h"
#include "autopilot/scheduler.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "link/line.h"

namespace vxq {

namespace {

bool enabled = false;
Millis nextTick{0};
int count = 0;
bool ticking = false;  // a tick drops the link, and its waits pass through the pump again
std::function<void()> startCommands;
std::function<void(bool)> windowTimer;

}  // namespace

void AutoTimerEnable(bool on) {
  Trace("tmrAuto");
  if (windowTimer) {
    windowTimer(on);
    enabled = false;
    return;
  }
  enabled = on;
  if (on) nextTick = Clk().Monotonic() + kAutoTimerInterval;
}

bool AutoTimerEnabled() { return enabled; }
int TimeLimitCount() { return count; }

void ResetAutoTimer() {
  enabled = false;
  count = 0;
  ticking = false;
}

void SetAutoTimerHook(std::function<void(bool)> switchTimer) {
  windowTimer = std::move(switchTimer);
}

void SetStartCommandsHook(std::function<void()> enable) { startCommands = std::move(enable); }

void TimeLimitTick() {
  Trace("tmrAuto_Timer");
  const int limit = AppSettings().TimeLimit;
  if (limit == -1) return;
  constexpr int kMost = std::numeric_limits<short>::max();
  if (count < kMost) ++count;
  // A limit beyond what the count can reach strikes at its maximum.
  if (count < std::min(limit, kMost)) return;
  count = 0;
  RecordTimeLimit(limit);
  LogLine("AutoPilot>" + ToSjis("時間制限 ") + std::to_string(limit) + ToSjis(" 分に達しました"));
  if (startCommands) startCommands();
  ComStatusOff();
  DisconnectLineInUse();
  if (Line* link = LineInUse()) link->ComClose();
}

void RunDueTimers() {
  if (!ticking) {
    ticking = true;
    // The deadline advances by whole intervals, so a late call catches up: with nextTick at 60000
    // and the clock at 185000, three ticks run and nextTick becomes 240000.
    while (enabled && Clk().Monotonic() >= nextTick) {
      nextTick += kAutoTimerInterval;
      TimeLimitTick();
    }
    ticking = false;
  }
  // The scheduler's minute also comes while a run waits; its tick starts nothing then.
  RunDueSchedulerTick();
}

bool TimerPump::Wait(int fd, Millis timeout) {
  RunDueTimers();
  const Millis now = Clk().Monotonic();
  // Inside a tick this deadline is left out, because RunDueTimers would not serve it and an
  // overdue one would cut nested waits to zero. Otherwise a 5000 ms wait with a tick due in 2000
  // ms lasts at most 2000, so it may end before the caller's timeout. The clamp needs a timeout
  // that is not negative.
  if (enabled && !ticking) timeout = std::clamp(nextTick - now, Millis(0), timeout);
  if (SchedulerEnabled()) timeout = std::clamp(NextSchedulerTick() - now, Millis(0), timeout);
  const bool ready = inner_.Wait(fd, timeout);
  RunDueTimers();
  return ready;
}

void TimerPump::RunPending() {
  inner_.RunPending();
  RunDueTimers();
}

}  // namespace vxq

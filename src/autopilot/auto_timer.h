// `tmrAuto`, the time limit of an AutoPilot run: while enabled it ticks once a minute, and
// after `TimeLimit` ticks it ends the run by closing the line; the run's wait in progress then
// returns `TimeOutMark` and the run takes its failure path.
//
// The count of ticks lives as long as the program and is not reset when a run starts, so the
// minutes of earlier runs count towards the limit of the next one.
#pragma once

#include <functional>

#include "core/clock.h"

namespace vxq {

inline constexpr Millis kAutoTimerInterval{60000};

// Enables the timer (its first tick one interval from now) or disables it.
void AutoTimerEnable(bool enabled);
bool AutoTimerEnabled();

// One tick: counts a minute and, when the count reaches `TimeLimit`, resets it, enables the
// start commands again, switches the indicators off and drops the link in use. Nothing when
// `TimeLimit` is -1. The count stops at its 16-bit maximum.
void TimeLimitTick();
int TimeLimitCount();
// The program start state: count 0, timer off.
void ResetAutoTimer();

// The desktop program's timer window takes over: `switchTimer(on)` starts or stops its
// tmrAuto, whose ticks call TimeLimitTick. Without it the engine keeps the deadline itself.
void SetAutoTimerHook(std::function<void(bool)> switchTimer);

// How the main window enables its start command and menu entry again when the limit strikes.
void SetStartCommandsHook(std::function<void()> enable);

// Runs the ticks that are due: the time limit's and, when the engine keeps the scheduler's
// minute (SchedulerEnable), the scheduler's. Front ends without window timers wait through
// TimerPump, which calls this.
void RunDueTimers();

// An event pump that runs the engine's due timers around the waits of another pump and never
// sleeps past the next tick.
class TimerPump final : public EventPump {
 public:
  explicit TimerPump(EventPump& inner) : inner_(inner) {}
  bool Wait(int fd, Millis timeout) override;
  void RunPending() override;

 private:
  EventPump& inner_;
};

}  // namespace vxq

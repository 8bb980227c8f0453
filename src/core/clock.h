// Time and waiting. The engine never reads the system clock or sleeps directly: it asks the
// clock for the time and waits through the event pump, so tests can run a three-minute
// time-out in microseconds with a manual clock.
#pragma once

#include <chrono>
#include <ctime>

namespace vxq {

using Millis = std::chrono::milliseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time for time-outs.
  virtual Millis Monotonic() const = 0;
  // Wall-clock time (seconds since the epoch) for log lines, headers and the scheduler.
  virtual std::time_t Now() const = 0;
};

// Local broken-down time of the clock's wall time.
std::tm LocalTime(const Clock& clock);

class SystemClock final : public Clock {
 public:
  Millis Monotonic() const override;
  std::time_t Now() const override;
};

// A clock that only moves when told to; the manual pump moves it to each deadline.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::time_t start = 1766200000) : wall_(start) {}
  Millis Monotonic() const override { return mono_; }
  std::time_t Now() const override {
    return wall_ + static_cast<std::time_t>(mono_.count() / 1000);
  }
  void Advance(Millis d) { mono_ += d; }
  void SetWall(std::time_t t) { wall_ = t - static_cast<std::time_t>(mono_.count() / 1000); }

 private:
  std::time_t wall_;
  Millis mono_{0};
};

// "Run pending window events, or sleep until input arrives or the next deadline."
class EventPump {
 public:
  virtual ~EventPump() = default;
  // Runs pending events, then sleeps until `fd` (when >= 0) is readable or `timeout` has
  // passed. Returns true when the descriptor is readable.
  virtual bool Wait(int fd, Millis timeout) = 0;
  // Runs pending window events without sleeping.
  virtual void RunPending() {}
};

// Sleeps in poll(); no window events. Used by `vxq`.
class PollPump final : public EventPump {
 public:
  bool Wait(int fd, Millis timeout) override;
};

// For tests: checks the descriptor without sleeping and, when nothing is there, moves the
// manual clock forward by the whole timeout. A hook runs first so an in-process peer can
// answer what was written.
class ManualPump final : public EventPump {
 public:
  explicit ManualPump(ManualClock& clock) : clock_(clock) {}
  bool Wait(int fd, Millis timeout) override;
  // Called at the start of every wait (for example to let a scripted peer react).
  void SetHook(void (*hook)(void*), void* arg) {
    hook_ = hook;
    hookArg_ = arg;
  }

 private:
  ManualClock& clock_;
  void (*hook_)(void*) = nullptr;
  void* hookArg_ = nullptr;
};

}  // namespace vxq

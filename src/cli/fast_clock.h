// A clock that runs faster than the host's, for trying a schedule in seconds instead of hours
// (`VXQ_CLOCK_SCALE=60`: a minute a second). Time-outs shrink with it; the pump sleeps the
// shorter real time.
#pragma once

#include "core/clock.h"

namespace vxq::cli {

class ScaledClock final : public Clock {
 public:
  explicit ScaledClock(int scale);
  Millis Monotonic() const override;
  std::time_t Now() const override;
  int Scale() const { return scale_; }

 private:
  int scale_;
  Millis realStart_;
  std::time_t wallStart_;
};

class ScaledPump final : public EventPump {
 public:
  ScaledPump(EventPump& inner, int scale) : inner_(inner), scale_(scale) {}
  bool Wait(int fd, Millis timeout) override;
  void RunPending() override { inner_.RunPending(); }

 private:
  EventPump& inner_;
  int scale_;
};

// The scale from `VXQ_CLOCK_SCALE`: 1 when it is not set or not a number from 2 to 3600.
int ClockScaleFromEnvironment();

}  // namespace vxq::cli

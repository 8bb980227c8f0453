/*
 * Multiplies the time passed since construction by a whole factor, and divides pump time-outs by
 * the factor given to the pump, so that both keep step when they share one scale.
 */
#include "cli/fast_clock.h"

#include <cstdlib>

namespace vxq::cli {

namespace {
const SystemClock host;
}  // namespace

ScaledClock::ScaledClock(int scale)
    : scale_(scale), realStart_(host.Monotonic()), wallStart_(host.Now()) {}

Millis ScaledClock::Monotonic() const {
  return realStart_ + (host.Monotonic() - realStart_) * scale_;
}

std::time_t ScaledClock::Now() const {
  return wallStart_ + static_cast<std::time_t>((Monotonic() - realStart_).count() / 1000);
}

bool ScaledPump::Wait(int fd, Millis timeout) {
  Millis real = timeout / scale_;
  // At scale 60 a wait of 30 ms divides to 0, which would make a waiting loop spin; 1 ms keeps it
  // sleeping.
  if (timeout.count() > 0 && real.count() == 0) real = Millis(1);
  return inner_.Wait(fd, real);
}

int ClockScaleFromEnvironment() {
  const char* text = std::getenv("VXQ_CLOCK_SCALE");
  if (!text || !*text) return 1;
  char* end = nullptr;
  const long scale = std::strtol(text, &end, 10);
  return *end == '\0' && scale >= 2 && scale <= 3600 ? static_cast<int>(scale) : 1;
}

}  // namespace vxq::cli

/*
 * Implements the real clock and the two ways of waiting: PollPump sleeps in poll(), while
 * ManualPump only looks at the descriptor and moves its clock.
 */
#include "core/clock.h"

#include <poll.h>

#include <cerrno>

namespace vxq {

std::tm LocalTime(const Clock& clock) {
  std::time_t t = clock.Now();
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

Millis SystemClock::Monotonic() const {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

std::time_t SystemClock::Now() const { return std::time(nullptr); }

namespace {

// Without a descriptor poll() gets no entries and is a plain sleep, which returns false. A signal
// restarts the wait.
bool PollOnce(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    int r = ::poll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    // A hang-up or error counts as readable: the reader then sees the end of the line.
    return r > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
}

}  // namespace

// A negative timeout would make poll() wait forever, so it becomes 0. The upper bound is 1000000
// ms, about 16.7 minutes, so false can come before a longer deadline.
bool PollPump::Wait(int fd, Millis timeout) {
  auto ms = timeout.count();
  if (ms < 0) ms = 0;
  return PollOnce(fd, static_cast<int>(ms > 1000000 ? 1000000 : ms));
}

bool ManualPump::Wait(int fd, Millis timeout) {
  if (hook_) hook_(hookArg_);
  if (fd >= 0 && PollOnce(fd, 0)) return true;
  if (timeout.count() > 0) clock_.Advance(timeout);
  return false;
}

}  // namespace vxq

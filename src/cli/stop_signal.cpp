/*
 * Turns SIGINT and SIGTERM into a flag that a sleeping wait notices. The handler stores the signal
 * number and writes a byte to a pipe; CatchStopSignals sets up both, and until it has run
 * StopPump::Wait just hands over to the inner pump. After that, Wait polls the pipe together with
 * the side descriptor and the caller's, and Check runs onStop outside the handler.
 */
#include "cli/stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

namespace vxq::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
int wakeRead = -1;
int wakeWrite = -1;

void OnSignal(int signal) {
  // write may change errno under the code that was interrupted, so the old value is put back at
  // the end.
  const int saved = errno;
  stopSignal = signal;
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
  }
  errno = saved;
}

}  // namespace

void CatchStopSignals() {
  if (wakeRead < 0) {
    int fds[2];
    // O_NONBLOCK keeps the handler from hanging on a full pipe; a byte lost that way does no harm,
    // since a full pipe is readable already.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = fds[0];
      wakeWrite = fds[1];
    }
  }
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopSignal != 0; }

std::string StopSignalName() {
  switch (stopSignal) {
    case 0:
      return "";
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "signal " + std::to_string(stopSignal);
  }
}

void StopPump::Check() {
  if (stopped_ || !StopRequested()) return;
  stopped_ = true;
  if (onStop_) onStop_();
}

bool StopPump::Wait(int fd, Millis timeout) {
  Check();
  // Once stopped, the waits of the winding-down run sleep as usual (the pipe stays readable).
  if (stopped_ || wakeRead < 0) return inner_.Wait(fd, timeout);
  // Sleep on the signal's wake-up pipe, the other descriptor and the line together.
  const auto deadline =
      std::chrono::steady_clock::now() + Millis(std::clamp<long>(timeout.count(), 0, 1000000));
  for (;;) {
    pollfd p[3] = {{wakeRead, POLLIN, 0}, {sideFd_, POLLIN, 0}, {fd, POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
    int r;
    do {
      // The caller's descriptor stands last so that a count of 2 leaves it out when it is
      // negative; poll itself ignores a negative sideFd_.
      r = ::poll(p, fd >= 0 ? 3 : 2, static_cast<int>(std::max<long>(left.count(), 0)));
    } while (r < 0 && errno == EINTR && !StopRequested());
    Check();
    if (fd >= 0 && r > 0 && (p[2].revents & (POLLIN | POLLHUP | POLLERR))) return true;
    const bool side = sideFd_ >= 0 && r > 0 && (p[1].revents & POLLIN);
    if (!side || stopped_ || (onSide_ && onSide_())) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

void StopPump::RunPending() {
  inner_.RunPending();
  Check();
}

}  // namespace vxq::cli

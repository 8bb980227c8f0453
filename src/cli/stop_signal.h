// SIGINT and SIGTERM as a request to stop: a long-running verb sees it in its waits and ends
// cleanly instead of being killed in the middle of a store operation.
#pragma once

#include <functional>
#include <string>

#include "core/clock.h"

namespace vxq::cli {

// Catches SIGINT and SIGTERM from now on.
void CatchStopSignals();
// Whether one of them has arrived.
bool StopRequested();
// Its name ("SIGTERM"), or "" while none has arrived.
std::string StopSignalName();

// An event pump that also wakes on a stop signal and then calls `onStop`, once, from the
// wait (not from the signal handler), so the handler may do anything the engine does.
class StopPump final : public EventPump {
 public:
  StopPump(EventPump& inner, std::function<void()> onStop)
      : inner_(inner), onStop_(std::move(onStop)) {}
  bool Wait(int fd, Millis timeout) override;
  void RunPending() override;
  // Also wakes for another descriptor (requests of the web page) and calls `onReady` for it;
  // the wait goes on for the rest of its time unless `onReady` answers true.
  void WatchAlso(int fd, std::function<bool()> onReady) {
    sideFd_ = fd;
    onSide_ = std::move(onReady);
  }

 private:
  void Check();
  EventPump& inner_;
  std::function<void()> onStop_;
  bool stopped_ = false;
  int sideFd_ = -1;
  std::function<bool()> onSide_;
};

}  // namespace vxq::cli

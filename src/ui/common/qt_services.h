// The engine's services in the desktop program: message boxes and questions as Qt dialogs,
// the monotonic and wall clocks, and waits that sleep in the Qt event loop.
#pragma once

#include <functional>

#include "core/clock.h"
#include "core/ui_seam.h"

namespace vxq::ui {

// Waits in a nested event loop until the descriptor is readable or the time-out passes;
// window events (the stop button, the timers) run meanwhile.
class QtPump final : public EventPump {
 public:
  bool Wait(int fd, Millis timeout) override;
  void RunPending() override;
};

// The user-interface seam before the main window takes over its panels.
class QtUi : public UserInterface {
 public:
  void MessageBox(const std::string& text, BoxIcon icon, const std::string& title) override;
  bool Ask(const std::string& text, BoxIcon icon, const std::string& title) override;
  void SetPanelText(Panel, const std::string&) override {}
  void SetStopEnabled(bool) override {}
  void SetComposeEnabled(bool) override {}
  void SetBusyPointer(bool busy) override;
  [[noreturn]] void EndProgram(int status) override;
};

}  // namespace vxq::ui

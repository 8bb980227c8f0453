/*
 * Keeps one current pointer per service, which the accessors dereference on each call. The
 * pointers start at built-in objects and InstallServices ignores null, so they are never null.
 * Installed objects stay owned by the caller, who must call ResetServices before destroying them
 * if the services are still used.
 */
#include "core/services.h"

#include <cstdlib>

namespace vxq {

namespace {

// Until a front end installs its own: no windows, answers No, ends with exit().
class SilentUi final : public UserInterface {
 public:
  void MessageBox(const std::string&, BoxIcon, const std::string&) override {}
  bool Ask(const std::string&, BoxIcon, const std::string&) override { return false; }
  void SetPanelText(Panel, const std::string&) override {}
  void SetStopEnabled(bool) override {}
  void SetComposeEnabled(bool) override {}
  void SetBusyPointer(bool) override {}
  // std::exit runs static destructors but does not unwind the stack, so the callers' local objects
  // are not destroyed.
  [[noreturn]] void EndProgram(int status) override { std::exit(status); }
};

SilentUi silentUi;
SystemClock systemClock;
PollPump pollPump;

UserInterface* ui = &silentUi;
Clock* clock = &systemClock;
EventPump* pump = &pollPump;

}  // namespace

UserInterface& Ui() { return *ui; }
Clock& Clk() { return *clock; }
EventPump& Pump() { return *pump; }

void InstallServices(UserInterface* u, Clock* c, EventPump* p) {
  if (u) ui = u;
  if (c) clock = c;
  if (p) pump = p;
}

void ResetServices() {
  ui = &silentUi;
  clock = &systemClock;
  pump = &pollPump;
}

}  // namespace vxq

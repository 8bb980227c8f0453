/*
 * Puts the program-wide objects and hooks back to their starting values, either by assigning a
 * fresh value through the accessor that hands out the shared object or by calling its reset
 * function.
 */
#include "support/fresh_engine.h"

#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "autopilot/list_columns.h"
#include "autopilot/scheduler.h"
#include "config/list_menu.h"
#include "config/settings.h"
#include "config/startup.h"
#include "core/monitor.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/state.h"
#include "store/archive_hooks.h"
#include "store/djl_hooks.h"
#include "store/html_render.h"
#include "store/message_table.h"

namespace vxq::test {

// A new program-wide object or hook needs its own line here, or its value carries over into the
// next test of the same process.
void FreshEngine() {
  AppState() = ProgramState{};
  AppSettings() = DefaultSettings();
  Table().Clear();
  ListMenu().clear();
  Columns() = ListColumns{};
  MsgHasHtml() = false;
  Monitor().Clear();
  ResetPrtInfo();
  ClearRunFailure();
  ResetAutoTimer();
  SetAutoTimerHook({});
  SetStartCommandsHook({});
  SetAutoConfigHook({});
  ResetScheduler();
  ServerOutHook() = nullptr;
  DjlHooks() = {};
  DjlConfigHook() = nullptr;
  SetupDialogHook() = nullptr;
  DefaultProgramEndHooks() = {};
  ResetServices();
}

}  // namespace vxq::test

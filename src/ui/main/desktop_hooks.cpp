#include "ui/main/desktop_hooks.h"

#include <QTimer>

#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "autopilot/scheduler.h"
#include "autopilot/ui/frm_auto_config.h"
#include "config/settings.h"
#include "core/ui/frm_timer.h"
#include "exchange/exchange_hooks.h"
#include "exchange/spool.h"
#include "store/store_changes.h"
#include "ui/main/frm_main.h"
#include "ui/main/program.h"

namespace vxq::ui {

void InstallDesktopHooks(Program& program) {
  InstallEngineHooks();
  // The setup dialog, from the configuration menu and at the first start.
  SetupDialogHook() = [&program] { program.OpenSetup(); };
  SetStartCommandsHook([&program] {
    if (frmMain* window = program.Main()) window->EnableStartCommand();
  });
  SetAutoConfigHook([&program] {
    frmAutoConfig dialog(program.Main());
    dialog.exec();
  });
  // The timer window's tmrAuto is the run's time limit.
  SetAutoTimerHook([&program](bool on) {
    frmTimer* timers = program.Timers();
    if (!timers) return;
    if (on)
      timers->tmrAuto->start();
    else
      timers->tmrAuto->stop();
  });
  // A scheduled start goes through the window's start command, which is disabled for the run.
  auto inWindow = [&program](void (*call)(frmMain&)) {
    return [&program, call] {
      if (frmMain* window = program.Main()) call(*window);
    };
  };
  SetSchedulerHooks({.showClock = inWindow([](frmMain& w) { w.ShowClock(); }),
                     .spoolTick = inWindow([](frmMain& w) {
                       const StoreSnapshot before = SnapshotStore();
                       SpoolTick();
                       if (const StoreChanges c = ChangesSince(before); c.Any())
                         w.ShowStoreChanges(c);
                     }),
                     .startAutoPilot = inWindow([](frmMain& w) { w.StartModeRun(); }),
                     .startForward = inWindow([](frmMain& w) { w.StartModeRun(); })});
}

void RemoveDesktopHooks() {
  SetupDialogHook() = {};
  SetSchedulerHooks({});
  SetAutoConfigHook({});
  SetStartCommandsHook({});
  SetAutoTimerHook({});
}

}  // namespace vxq::ui

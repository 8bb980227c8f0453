#include "ui/main/engine_commands.h"

#include <QTimer>

#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "autopilot/scheduler.h"
#include "autopilot/ui/frm_fwd_config.h"
#include "core/indicators.h"
#include "core/run_failure.h"
#include "core/ui/frm_timer.h"
#include "exchange/spool.h"
#include "forward/fwd_start.h"
#include "store/store_changes.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

void InstallEngineCommands(frmMain& window, frmTimer& timers) {
  // After each run, and after a spool take-over that changed the store, the list shows the
  // new store and the status bar what the run did, or why it failed.
  window.SetAutoPilotStart([&window] {
    const StoreSnapshot before = SnapshotStore();
    ClearRunFailure();
    const AutoStartResult r = StartAutoPilotRun();
    if (r == AutoStartResult::Ended || r == AutoStartResult::Failed)
      window.ShowRunResult(ChangesSince(before), r == AutoStartResult::Failed);
  });
  // A start without a connect script opens the connection settings dialog.
  window.SetForwardStart([&window] {
    const StoreSnapshot before = SnapshotStore();
    ClearRunFailure();
    const FwdEnd r = FwdStart([&window] {
      frmFWDConfig dialog(&window);
      dialog.exec();
    });
    if (r != FwdEnd::Busy && r != FwdEnd::NoScript)
      window.ShowRunResult(ChangesSince(before), r != FwdEnd::Normal);
  });
  QObject::connect(&timers, &frmTimer::autoTick, &window, [] { TimeLimitTick(); });
  window.SetCommand("mnuSpoolOut", [&window] {
    const StoreSnapshot before = SnapshotStore();
    MouseWait();
    SpoolOutAll();
    MouseNormal();
    if (const StoreChanges c = ChangesSince(before); c.Any()) window.ShowStoreChanges(c);
  });
  QObject::connect(&timers, &frmTimer::minuteTick, &window, [] { SchedulerTick(); });
}

}  // namespace vxq::ui

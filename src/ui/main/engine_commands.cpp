#include "ui/main/engine_commands.h"

#include <QTimer>

#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "autopilot/ui/frm_auto_config.h"
#include "core/indicators.h"
#include "core/ui/frm_timer.h"
#include "exchange/spool.h"
#include "forward/fwd_start.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

void InstallEngineCommands(frmMain& window, frmTimer& timers) {
  window.SetAutoPilotStart([] { StartAutoPilotRun(); });
  // The connection settings dialog comes with the settings dialogs; until then the start
  // only says that the connect script is missing.
  window.SetForwardStart([] { FwdStart({}); });
  SetStartCommandsEnabler([&window] { window.EnableStartCommand(); });
  SetAutoConfigOpener([&window] {
    frmAutoConfig dialog(&window);
    dialog.exec();
  });
  SetAutoTimerSwitch([&timers](bool on) {
    if (on)
      timers.tmrAuto->start();
    else
      timers.tmrAuto->stop();
  });
  QObject::connect(&timers, &frmTimer::autoTick, &window, [] { TimeLimitTick(); });
  window.SetCommand("mnuSpoolOut", [] {
    MouseWait();
    SpoolOutAll();
    MouseNormal();
  });
  QObject::connect(&timers, &frmTimer::minuteTick, &window, [] { SpoolTick(); });
}

void RemoveEngineCommands() {
  SetAutoConfigOpener({});
  SetStartCommandsEnabler({});
  SetAutoTimerSwitch({});
}

}  // namespace vxq::ui

#include "ui/main/start_commands.h"

#include <QTimer>

#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "core/ui/frm_timer.h"
#include "forward/fwd_start.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

void InstallStartCommands(frmMain& window, frmTimer& timers) {
  window.SetAutoPilotStart([] { StartAutoPilotRun(); });
  // The connection settings dialog comes with the settings dialogs; until then the start
  // only says that the connect script is missing.
  window.SetForwardStart([] { FwdStart({}); });
  SetStartCommandsEnabler([&window] { window.EnableStartCommand(); });
  SetAutoTimerSwitch([&timers](bool on) {
    if (on)
      timers.tmrAuto->start();
    else
      timers.tmrAuto->stop();
  });
  QObject::connect(&timers, &frmTimer::autoTick, &window, [] { TimeLimitTick(); });
}

void RemoveStartCommands() {
  SetStartCommandsEnabler({});
  SetAutoTimerSwitch({});
}

}  // namespace vxq::ui

/*
 * Checks that the set-up is there, runs AutoPilot and turns its outcome into a result code.
 * StartAutoPilotRun holds InComm around AutoPilotStart, which neither tests nor sets that flag
 * itself, so callers that need exclusion go through the former. The settings dialog is reached
 * through a hook installed from outside.
 */
#include "autopilot/auto_start.h"

#include <filesystem>
#include <system_error>

#include "autopilot/auto_run.h"
#include "autopilot/auto_timer.h"
#include "autopilot/connect_script.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"

namespace vxq {

namespace {
std::function<void()> openAutoConfig;
}  // namespace

void SetAutoConfigHook(std::function<void()> open) { openAutoConfig = std::move(open); }

AutoStartResult AutoPilotStart() {
  Trace("AutoPilotStart");
  std::error_code ec;
  // With the error_code overload a failed lookup yields false instead of throwing, so it counts as
  // a missing script.
  if (!std::filesystem::exists(UserFile(kConnectScriptName), ec)) {
    Ui().MessageBox(
        Bilingual("ＲＢＢＳへのコネクト方法が指定されていません。通信設定で指定してください。",
                  "The connection method to RBBS is not specified (Setup > Connect Method...)."),
        BoxIcon::Information, kBoxTitle);
    return AutoStartResult::NotSetUp;
  }
  if (!SettingStored(Key::ToFieldColum)) {
    Ui().MessageBox(
        Bilingual("オートパイロットの設定がありません。オートパイロット設定で設定してください。",
                  "The Auto Pilot is not set up yet: set it up in Auto Pilot Setup."),
        BoxIcon::Information, kBoxTitle);
    // Without a hook only the message appears; either way the user has to start the run again.
    if (openAutoConfig) openAutoConfig();
    return AutoStartResult::NotSetUp;
  }
  const bool ended = Auto();
  // The run switches the timer on once the prompt is known and leaves it on at its end, so it is
  // stopped here for every outcome.
  AutoTimerEnable(false);
  // The panel's last word on a failed run says why.
  if (!ended && LastRunFailure().Failed())
    Ui().SetPanelText(Panel::Info, RunFailureText(LastRunFailure()));
  return ended ? AutoStartResult::Ended : AutoStartResult::Failed;
}

AutoStartResult StartAutoPilotRun() {
  if (AppState().InComm) return AutoStartResult::Busy;
  AppState().InComm = true;
  const AutoStartResult r = AutoPilotStart();
  AppState().InComm = false;
  return r;
}

}  // namespace vxq

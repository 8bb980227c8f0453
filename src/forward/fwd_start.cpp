/*
 * Guards a forwarding exchange with the shared InComm flag, and runs it only when a connect script
 * exists.
 */
#include "forward/fwd_start.h"

#include <filesystem>
#include <system_error>

#include "autopilot/connect_script.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/state.h"

namespace vxq {

std::string NoConnectScriptText() {
  return Bilingual("ＲＢＢＳへのコネクト方法が指定されていません。接続設定で指定してください。",
                   "The connection method to RBBS is not specified.");
}

FwdEnd FwdStart(const std::function<void()>& openConnectSettings) {
  Trace("FwdStart");
  if (AppState().InComm) return FwdEnd::Busy;
  AppState().InComm = true;
  FwdEnd end = FwdEnd::NoScript;
  std::error_code ec;
  // The error_code overload does not throw on a file system error but gives false, so an
  // unreadable path counts as a missing script and InComm is still cleared below.
  if (!std::filesystem::exists(UserFile(kConnectScriptName), ec)) {
    Ui().MessageBox(NoConnectScriptText(), BoxIcon::Information, kBoxTitle);
    if (openConnectSettings) openConnectSettings();
  } else {
    end = FwdExchange();
  }
  AppState().StoreChanged = true;
  AppState().InComm = false;
  return end;
}

}  // namespace vxq

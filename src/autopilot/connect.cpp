#include "autopilot/connect.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "autopilot/auto_common.h"
#include "autopilot/bbs_answers.h"
#include "autopilot/bbs_kind.h"
#include "autopilot/connect_script.h"
#include "autopilot/list_columns.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/panel_texts.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/line.h"
#include "link/link_device.h"

namespace vxq {

namespace {

void Info(const std::string& text) { Ui().SetPanelText(Panel::Info, text); }

// Whether a line after the login script says the login failed: a BBS error, or the password
// asked for again or refused (FBB: "Password error !", then "Password : "). FBB's welcome
// "Logon Ok. Type NP to change password." is neither.
bool RefusesLogin(const std::string& line) {
  if (IsBbsError(line) || KindRefusesLogin(RunBbsKind(), line)) return true;
  if (!AsksPassword({"R", line})) return false;
  std::string lower;
  for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return line.back() == ':' || lower.find("error") != std::string::npos;
}

// A failed step of the connection, with the reason the line gives.
void RecordConnectFailure(const Line& link, const std::string& step) {
  RecordRunFailure(Bilingual("接続 ", "connecting, ") + step, LineFailureReason(link));
}

// Plays the steps; false when a step failed (the link is then dropped).
bool PlayScript(Line& link, const ConnectScript& script) {
  bool maskNext = false;
  for (const ConnectStep& step : script.steps) {
    if (step.Receives()) {
      Info(Bilingual("[受信待ち] ", "[waiting for] ") + step.text);
      if (link.WaitText(step.text, AppSettings().RcvTimeOut) == TimeOutMark) {
        RecordConnectFailure(
            link, Bilingual("「", "waiting for \"") + step.text + Bilingual("」待ち", "\""));
        return false;
      }
      maskNext = AsksPassword(step);
      continue;
    }
    const std::string shown = maskNext ? kMaskedText : step.text;
    maskNext = false;
    Info(Bilingual("[送信中] ", "[sending] ") + shown);
    if (HasTimeOutMark(link.SendStrShown(step.text, 0, true, shown))) {
      RecordConnectFailure(link,
                           Bilingual("「", "sending \"") + shown + Bilingual("」の送信", "\""));
      return false;
    }
  }
  return true;
}

}  // namespace

int Connect(Line& link) {
  Trace("Connect");
  Info(PanelText("通信回線オープン"));
  if (link.ComOpen() != 0) {
    Info(PanelText("通信回線オープン失敗"));
    return -1;
  }
  // A BBS on a telnet port greets the moment it accepts: what came after the connect is
  // its "Callsign :", not line noise left from before.
  const DeviceModel device = StationDevice();
  if (device.FlushesAtOpen()) link.FlushReceive();
  link.DtrOn();
  if (device.TncInFront()) {
    Info(PanelText("ＴＮＣ設定"));
    link.SendStr("ECHO OFF", 1, true);
    link.SendStr("AUTOLF OFF", 1, true);
    // A connect command without a call sign makes the TNC report its link state.
    link.SendStr("c", 1, true);
    if (link.WaitStr("Link", AppSettings().RcvTimeOut) == TimeOutMark) {
      RecordConnectFailure(link, Bilingual("ＴＮＣの応答待ち", "waiting for the TNC"));
      link.ComClose();
      return -1;
    }
  } else if (device.WakesUp()) {
    // Wake-up lines are for a direct serial line: a telnet BBS counts each as a failed
    // login (FBB drops the caller after the fourth).
    for (int i = 0; i < 3; ++i) link.SendStr("", 0, true);
  }

  const std::string path = UserFile(kConnectScriptName);
  std::error_code ec;
  ConnectScript script;
  if (!std::filesystem::exists(path, ec) || !ReadConnectScript(path, script)) {
    RecordRunFailure(Bilingual("接続", "connecting"), Bilingual("接続手順 CONNECT.VXQ がありません",
                                                                "no connect script CONNECT.VXQ"));
    Disconnect(link);
    return -1;
  }
  if (!PlayScript(link, script)) {
    Disconnect(link);
    return -1;
  }
  if (script.truncated) {
    // The last step has no text line: the script cannot be trusted to have connected.
    ErrorProc("Connect", 62, 0, "Input past end of file");
    Disconnect(link);
    return -1;
  }
  Info(PanelText("コネクト成功"));
  return 0;
}

void Disconnect(Line& link) {
  Trace("Disconnect");
  const DeviceModel device = StationDevice();
  if (device.TncInFront()) {
    link.SendStr("D", 1, true);
    // A modem link sends what it holds before it disconnects, if we wait for it.
    if (device.DrainsBeforeDrop()) link.SendDrain();
  } else {
    link.SendStr(TimeOutMark, 0, true);
  }
  link.DtrOff();
  link.ComClose();
}

std::string AwaitSid(Line& link) {
  Trace("AwaitSid");
  std::string seen;  // what the BBS said after the script, for the reason of a refusal
  bool timedOut = false;
  for (int lines = 0; lines < kWaitLines; ++lines) {
    const std::string r = link.RcvStr(AppSettings().RcvTimeOut, true);
    timedOut = HasTimeOutMark(r);
    if (timedOut) break;
    if (r.find('[') != std::string::npos) {
      if (r.size() < kMaxPiece || r.find('\r') != std::string::npos) return r;
      // No BBS writes such a SID: a line noise or a hostile far end.
      RecordRunFailure(Bilingual("ログイン後", "after the login"),
                       Bilingual("ＳＩＤの行が ", "a SID line longer than ") +
                           std::to_string(kMaxPiece) +
                           Bilingual(" バイトを超えています", " bytes"));
      return "";
    }
    const std::string body(LineBody(r));
    const size_t end = body.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    seen += (seen.empty() ? "" : " / ") + body.substr(0, end + 1);
    if (RefusesLogin(body.substr(0, end + 1))) {
      RecordRunFailure(
          Bilingual("ログイン後", "after the login"),
          Bilingual("ＢＢＳがログインを拒否しました: ", "the BBS refused the login: ") + seen);
      return "";
    }
  }
  if (!timedOut) link.boundReached = LinesWithout(ToSjis("ＳＩＤ"), "a SID", kWaitLines);
  RecordRunFailure(Bilingual("ログイン後", "after the login"),
                   Bilingual("ＢＢＳからＳＩＤが来ません（", "no SID from the BBS (") +
                       LineFailureReason(link) + Bilingual("）", ")"));
  return "";
}

void DisconnectLineInUse() {
  if (Line* link = LineInUse()) Disconnect(*link);
}

std::string AwaitLogin(Line& link) {
  Trace("AwaitLogin");
  const std::string step = Bilingual("ログイン後", "after the login");
  const int minutes = std::max(AppSettings().RcvTimeOut, 1);
  const Millis deadline = Clk().Monotonic() + minutes * Millis(60000);
  std::string seen;  // what the BBS said after the script, for the reason of a refusal
  for (;;) {
    if (Clk().Monotonic() >= deadline) {
      link.boundReached = LinesWithoutFor(ToSjis("ＳＩＤ・プロンプト"), "a SID or prompt", minutes);
      break;
    }
    const std::string r = link.RcvStr(AppSettings().RcvTimeOut, true);
    if (HasTimeOutMark(r)) break;
    const std::string body(LineBody(r));
    const size_t end = body.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    if ((body[0] == '[' && body[end] == ']') || body[end] == '>') return body;
    seen += (seen.empty() ? "" : " / ") + body.substr(0, end + 1);
    if (RefusesLogin(body.substr(0, end + 1))) {
      RecordRunFailure(
          step,
          Bilingual("ＢＢＳがログインを拒否しました: ", "the BBS refused the login: ") + seen);
      return "";
    }
  }
  RecordLineFailure(link, step + Bilingual("のＳＩＤ・プロンプト待ち", ", no SID or prompt"));
  return "";
}

}  // namespace vxq

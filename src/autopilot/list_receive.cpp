#include "autopilot/list_receive.h"

#include "autopilot/auto_common.h"
#include "autopilot/list_columns.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "exchange/download_rules.h"
#include "link/serial_link.h"

namespace vxq {

namespace {

void WriteListNum(const std::string& first) {
  WritePrivateProfileString("AutoPilot", "ListNum", std::to_string(LeadingNumber(first)),
                            AppState().SettingsPath);
}

}  // namespace

bool SendListCommand(Line& link, const std::string& from, const std::string& to, int form) {
  Trace("ListCommand");
  RunInfo("オートパイロット リストコマンド送信");
  RunLog("リストコマンド送信");
  const std::string command = "L " + from + (form == 0 ? " " : "-") + to;
  if (HasTimeOutMark(link.SendStr(command, 0, true))) {
    RunLog("リストコマンド送信失敗");
    DropRun(link);
    return false;
  }
  return true;
}

bool ReceiveList(Line& link, const std::string& from, bool updateListNum) {
  Trace("ListReceive");
  RunInfo("オートパイロット リスト受信待ち");
  RunLog("リスト受信待ち");
  std::string r = link.RcvLine(AppSettings().RcvTimeOut, true);
  if (r == TimeOutMark) {
    RunLog("リスト受信待機中に回線断1", Quoted(r));
    DropRun(link);
    return false;
  }
  // FBB answers a range with nothing in it ("L 105-101") with the prompt alone.
  while (LeadingNumber(r) == 0) {
    if (IsPrompt(link, r)) {
      Ui().SetPanelText(Panel::Rcv, "");
      return true;
    }
    r = link.RcvLine(AppSettings().RcvTimeOut, true);
    if (r == TimeOutMark) {
      RunLog("リスト受信待機中に回線断2", Quoted(r));
      DropRun(link);
      return false;
    }
  }
  RunInfo("オートパイロット リスト受信中");
  RunLog("リスト受信中");
  const std::string first = r;
  std::string last = r;
  while (!IsPrompt(link, r)) {
    if (HasTimeOutMark(r)) {
      RunLog("リスト受信待機中に回線断3", Quoted(r));
      DropRun(link);
      AppendOrFail(kListNextFile, from + "," + std::to_string(LeadingNumber(last) - 1), 30);
      if (updateListNum) WriteListNum(first);
      return false;
    }
    last = r;
    if (IsDownloadWanted(r)) {
      Ui().SetPanelText(Panel::Rcv, ToSjis("する"));
      AppendOrFail(kReadNextFile, r, 10);
    } else {
      Ui().SetPanelText(Panel::Rcv, ToSjis("しない"));
    }
    if (LeadingNumber(r) != 0) AppendOrFail(kListFile, std::string(LineBody(r)), 20);
    r = link.RcvLine(AppSettings().RcvTimeOut, true);
    Pump().RunPending();
  }
  Ui().SetPanelText(Panel::Rcv, "");
  if (updateListNum) WriteListNum(first);
  return true;
}

bool AutoListCut(const std::string& line, MessageEntry& entry) {
  Trace("AutoListCut");
  std::string_view text = line;
  if (LeadingNumber(text) < 0) text.remove_prefix(1);
  const ListColumns& c = Columns();
  if (!FieldClosed(text, c.AtbbsColum, " ") || !FieldClosed(text, c.CallColum, " ") ||
      !FieldClosed(text, c.TitleColum, "\r"))
    return false;
  entry = MessageEntry{};
  entry.To = std::string(FieldAt(text, c.ToFieldColum, " @\r"));
  entry.AtBbs = std::string(FieldAt(text, c.AtbbsColum, " "));
  entry.From = std::string(FieldAt(text, c.CallColum, " "));
  entry.Title = std::string(FieldAt(text, c.TitleColum, "\r"));
  entry.Status = entry.To == AppSettings().MyCall ? "PF" : "AF";
  return true;
}

}  // namespace vxq

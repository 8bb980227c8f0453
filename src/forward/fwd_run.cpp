#include "forward/fwd_run.h"

#include <exception>
#include <set>

#include "autopilot/auto_common.h"
#include "autopilot/auto_timer.h"
#include "autopilot/connect.h"
#include "autopilot/fwd_send_cmd.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/panel_texts.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "forward/cmd_ana.h"
#include "forward/fbb_batch.h"
#include "forward/fbb_proposal.h"
#include "forward/fwd_error.h"
#include "link/line.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

namespace {

void FwdInfo(const std::string& text) { Ui().SetPanelText(Panel::Info, text); }

bool Failed(const std::string& waited) { return waited == TimeOutMark; }

// A line that ends with the BBS's prompt; FBB's differs with the user's flags and the number
// of users online ("(1) JA1BBS BBS>"), and after the SID and each message it is just ">".
bool WaitPrompt(Line& link) {
  FwdInfo(PanelText("ＦＷＤ転送 プロンプト待ち"));
  return !Failed(link.WaitStr(">", AppSettings().RcvTimeOut));
}

// Every outgoing message offered in table order. False when the link failed.
bool OfferMessages(Line& link) {
  for (int i = 0; i < Table().Count(); ++i) {
    if (IsOutgoing(Table()[i])) {
      const MessageEntry& e = Table()[i];
      FwdInfo(PanelText("ＦＷＤ転送 送信コマンド送信"));
      ShowFields(e);
      if (FWDSendCmd(link, i, true) != 0) return false;
      FwdInfo(PanelText("ＦＷＤ転送 OK/NO待ち"));
      const std::string answer = link.RcvStr(AppSettings().RcvTimeOut, true);
      // A time-out is no acceptance: sending the text then would put it where the BBS
      // expects commands.
      if (answer.empty() || HasTimeOutMark(answer)) return false;
      // FBB accepts with "OK " (a trailing blank) and refuses a BID it has with "N - BID",
      // a malformed line with "NO - Incorrect parameter.": only the first letter counts.
      if (answer[0] != 'N') {
        FwdInfo(PanelText("ＦＷＤ転送 メッセージ送信"));
        if (FWDSendFile(link, i) != 0) return false;
      }
      // FBB sends ">" after the text, and after a refusal too, before it reads the next offer.
      if (!WaitPrompt(link)) return false;
      // Refused or taken, the message has been offered and is not offered again.
      MarkUploadSent(Table()[i], "FWD>");
    }
    ComPanelClear();
  }
  return true;
}

// How often a partner may offer a BID it already offered in the same exchange before the
// exchange is ended: one that offers the same message again and again never lets go.
constexpr int kRepeatedOffers = 3;

// Whether `command` offers a BID already offered in this exchange (then answered "NO").
// Counts the repeats in `repeats`.
bool OfferedBefore(Line& link, const std::string& command, std::set<std::string>& offered,
                   int& repeats) {
  MessageEntry record;
  if (CmdAna(command, record) != 0 || record.Bid.empty()) return false;
  if (offered.insert(SpaceCut(record.Bid)).second) return false;
  ++repeats;
  LogLine("FWD>" + Bilingual("同じＢＩＤが再び提示されました ", "The same BID was offered again ") +
          CleanField(record.Bid));
  link.SendStr("NO", 0, true);
  return true;
}

// The BBS is invited with "F>" for each of its messages.
FwdEnd ReceiveMessages(Line& link, int& statement) {
  FwdInfo(PanelText("ＦＷＤ転送 受信中"));
  std::set<std::string> offered;
  int repeats = 0;
  for (;;) {
    statement = 60;
    if (HasTimeOutMark(link.SendStr("F>", 0, true))) return FwdEnd::Normal;
    std::string command = link.RcvStr(AppSettings().RcvTimeOut, true);
    // FBB has no "FQ" or "*** Done" for a client: after the last message (or at once when
    // nothing is queued) it closes the connection, which ends the wait here.
    if (HasTimeOutMark(command)) return FwdEnd::Normal;
    // Anything but a send command (its prompt, a quit line "FQ") says it has nothing more.
    if (command.empty() || command[0] != 'S') return FwdEnd::Normal;
    if (command.find('\r') == std::string::npos) {
      // A command in pieces (a pause of a second inside the line): the rest is awaited.
      const std::string rest = link.RcvLine(AppSettings().RcvTimeOut, true);
      if (HasTimeOutMark(rest)) return FwdEnd::ReceiveFailed;
      command += rest;
    }
    command.erase(command.find('\r'));
    if (OfferedBefore(link, command, offered, repeats)) {
      if (repeats < kRepeatedOffers) continue;
      RecordRunFailure(Bilingual("メッセージ受信", "receiving messages"),
                       Bilingual("相手局が同じメッセージを繰り返し提示します",
                                 "the partner offers the same message again and again"));
      return FwdEnd::ReceiveFailed;
    }
    statement = 70;
    // After a stored or refused message FBB waits for a line ending in ">"; the next "F>"
    // is that line.
    if (FWDRcv(link, command) == -1) return FwdEnd::ReceiveFailed;
  }
}

// Identification, offers and receiving, with the link up. `statement` tells where the
// exchange is, for the report of an error that carries no place of its own.
FwdEnd Exchange(Line& link, int& statement) {
  statement = 10;
  FwdInfo(PanelText("ＦＷＤ転送 ＳＩＤ受信待ち"));
  auto failed = [&](const char* japanese, const char* english) {
    RecordLineFailure(link, Bilingual(japanese, english));
    return FwdEnd::LinkFailed;
  };
  // FBB's SID comes after the login: "[FBB-7.0.11-AB1FHMRX$]".
  const std::string sid = link.WaitStr("[", AppSettings().RcvTimeOut);
  if (Failed(sid))
    return failed("ログイン後のＳＩＤ待ち", "waiting for the BBS's SID after the login");
  const SidFeatures partner = LineFeatures(ParseSid(sid));
  statement = 20;
  if (!WaitPrompt(link)) return failed("プロンプト待ち", "waiting for the BBS's prompt");
  statement = 30;
  FwdInfo(PanelText("ＦＷＤ転送 ＳＩＤ送信"));
  if (HasTimeOutMark(link.SendStr(OwnSidFor(partner), 0, true)))
    return failed("ＳＩＤ送信", "sending our SID");
  // A partner with F takes proposals at once: no prompt comes after our SID.
  if (partner.batch) return FbbBatchExchange(link, partner, statement);
  // FBB answers the SID with ">" alone and sends no second SID.
  statement = 40;
  if (!WaitPrompt(link)) return failed("プロンプト待ち", "waiting for the BBS's prompt");
  statement = 50;
  if (!OfferMessages(link)) return failed("メッセージ送信", "offering our messages");
  return ReceiveMessages(link, statement);
}

// The panel's last word on a failed exchange says why.
FwdEnd EndWithReason(FwdEnd end) {
  if (end != FwdEnd::Normal && LastRunFailure().Failed()) FwdInfo(RunFailureText(LastRunFailure()));
  return end;
}

void ReportError(int number, int where, const std::string& text) {
  ErrorProc("FWD", number, where, text);
  Ui().MessageBox(Bilingual("FWD転送中にエラーが発生しました。\r\n通信を強制終了します",
                            "FWD Error.\r\nFWD Abort."),
                  BoxIcon::Exclamation, kBoxTitle);
  LogErrorLine("FWD", number, where);
}

}  // namespace

FwdEnd FwdExchange() {
  Line link;
  return FwdExchange(link);
}

FwdEnd FwdExchange(Line& link) {
  Trace("FwdRun");
  if (AppState().TermBusy) return FwdEnd::Busy;
  FwdInfo(PanelText("ＦＷＤ転送 コネクト中"));
  ComStatusOn();
  FwdEnd end = FwdEnd::Error;
  int statement = 0;
  ClearRunFailure();
  try {
    if (Connect(link) != 0) {
      ComStatusOff();  // the line is already closed
      RecordRunFailure(Bilingual("接続", "connecting"), LineFailureReason(link));
      return EndWithReason(FwdEnd::ConnectFailed);
    }
    // The AutoPilot time limit, when set, bounds the exchange too: a partner that never lets
    // go would otherwise hold the line (and refuse every scheduled run) until someone looks.
    AutoTimerEnable(true);
    end = Exchange(link, statement);
  } catch (const FwdError& e) {
    RecordRunFailure(Bilingual("ＦＷＤ転送", "forwarding"),
                     Bilingual("エラー ", "error ") + std::to_string(e.number) + ":" +
                         std::to_string(e.statement) + " (" + e.what() + ")");
    ReportError(e.number, e.statement, e.what());
  } catch (const std::exception& e) {
    RecordRunFailure(Bilingual("ＦＷＤ転送", "forwarding"), e.what());
    ReportError(0, statement, e.what());
  }
  AutoTimerEnable(false);
  Disconnect(link);
  ComStatusOff();
  return EndWithReason(end);
}

void FwdRun() { FwdExchange(); }

}  // namespace vxq

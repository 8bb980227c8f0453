#include "forward/fwd_run.h"

#include <exception>

#include "autopilot/auto_common.h"
#include "autopilot/connect.h"
#include "autopilot/fwd_send_cmd.h"
#include "compose/indicators.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "forward/fwd_error.h"
#include "link/serial_link.h"
#include "store/message_table.h"

namespace vxq {

namespace {

// Where the exchange is, for the report of an error that carries no place of its own.
int statement = 0;

void FwdInfo(const std::string& text) { Ui().SetPanelText(Panel::Info, text); }

bool Failed(const std::string& waited) { return waited == TimeOutMark; }

// A line that ends with the BBS's prompt; FBB's differs with the user's flags and the number
// of users online ("(1) JA1BBS BBS>"), and after the SID and each message it is just ">".
bool WaitPrompt() {
  FwdInfo(ToSjis("ＦＷＤ転送 プロンプト待ち"));
  return !Failed(WaitStr(">", AppSettings().RcvTimeOut));
}

// Every outgoing message offered in table order. False when the link failed.
bool OfferMessages() {
  for (int i = 0; i < Table().Count(); ++i) {
    if (IsOutgoing(Table()[i])) {
      const MessageEntry& e = Table()[i];
      FwdInfo(ToSjis("ＦＷＤ転送 送信コマンド送信"));
      ShowFields(e);
      if (FWDSendCmd(i, true) != 0) return false;
      FwdInfo(ToSjis("ＦＷＤ転送 OK/NO待ち"));
      const std::string answer = RcvStr(AppSettings().RcvTimeOut, true);
      // A time-out is no acceptance: sending the text then would put it where the BBS
      // expects commands.
      if (answer.empty() || HasTimeOutMark(answer)) return false;
      // FBB accepts with "OK " (a trailing blank) and refuses a BID it has with "N - BID",
      // a malformed line with "NO - Incorrect parameter.": only the first letter counts.
      if (answer[0] != 'N') {
        FwdInfo(ToSjis("ＦＷＤ転送 メッセージ送信"));
        if (FWDSendFile(i) != 0) return false;
      }
      // FBB sends ">" after the text, and after a refusal too, before it reads the next offer.
      if (!WaitPrompt()) return false;
      // Refused or taken, the message has been offered and is not offered again.
      Table()[i].Status[1] = 'F';
    }
    ComPanelClear();
  }
  return true;
}

// The BBS is invited with "F>" for each of its messages.
FwdEnd ReceiveMessages() {
  FwdInfo(ToSjis("ＦＷＤ転送 受信中"));
  for (;;) {
    statement = 60;
    if (HasTimeOutMark(SendStr("F>", 0, true))) return FwdEnd::Normal;
    std::string command = RcvStr(AppSettings().RcvTimeOut, true);
    // FBB has no "FQ" or "*** Done" for a client: after the last message (or at once when
    // nothing is queued) it closes the connection, which ends the wait here.
    if (HasTimeOutMark(command)) return FwdEnd::Normal;
    // Anything but a send command (its prompt, a quit line "FQ") says it has nothing more.
    if (command.empty() || command[0] != 'S') return FwdEnd::Normal;
    if (command.find('\r') == std::string::npos) {
      // A command in pieces (a pause of a second inside the line): the rest is awaited.
      const std::string rest = RcvLine(AppSettings().RcvTimeOut, true);
      if (HasTimeOutMark(rest)) return FwdEnd::ReceiveFailed;
      command += rest;
    }
    command.erase(command.find('\r'));
    statement = 70;
    // After a stored or refused message FBB waits for a line ending in ">"; the next "F>"
    // is that line.
    if (FWDRcv(command) == -1) return FwdEnd::ReceiveFailed;
  }
}

// Identification, offers and receiving, with the link up.
FwdEnd Exchange() {
  statement = 10;
  FwdInfo(ToSjis("ＦＷＤ転送 ＳＩＤ受信待ち"));
  // FBB's SID comes after the login: "[FBB-7.0.11-AB1FHMRX$]".
  if (Failed(WaitStr("[", AppSettings().RcvTimeOut))) return FwdEnd::LinkFailed;
  statement = 20;
  if (!WaitPrompt()) return FwdEnd::LinkFailed;
  statement = 30;
  FwdInfo(ToSjis("ＦＷＤ転送 ＳＩＤ送信"));
  if (HasTimeOutMark(SendStr(kOwnSid, 0, true))) return FwdEnd::LinkFailed;
  // FBB answers the SID with ">" alone and sends no second SID.
  statement = 40;
  if (!WaitPrompt()) return FwdEnd::LinkFailed;
  statement = 50;
  if (!OfferMessages()) return FwdEnd::LinkFailed;
  return ReceiveMessages();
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
  Trace("FwdRun");
  if (AppState().TermBusy) return FwdEnd::Busy;
  FwdInfo(ToSjis("ＦＷＤ転送 コネクト中"));
  ComStatusOn();
  FwdEnd end = FwdEnd::Error;
  statement = 0;
  try {
    if (Connect() != 0) {
      ComStatusOff();  // the line is already closed
      return FwdEnd::ConnectFailed;
    }
    end = Exchange();
  } catch (const FwdError& e) {
    ReportError(e.number, e.statement, e.what());
  } catch (const std::exception& e) {
    ReportError(0, statement, e.what());
  }
  Disconnect();
  ComStatusOff();
  return end;
}

void FwdRun() { FwdExchange(); }

}  // namespace vxq

#include "forward/fwd_run.h"

#include <exception>

#include "autopilot/auto_common.h"
#include "autopilot/connect.h"
#include "autopilot/fwd_send_cmd.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "forward/fwd_error.h"
#include "link/serial_link.h"
#include "store/message_table.h"

namespace vxq {

namespace {

void FwdInfo(const std::string& text) { Ui().SetPanelText(Panel::Info, text); }

bool Failed(const std::string& waited) { return waited == TimeOutMark; }

// A line that ends with the BBS's prompt; FBB's differs with the user's flags and the number
// of users online ("(1) JA1BBS BBS>"), and after the SID and each message it is just ">".
bool WaitPrompt(Line& link) {
  FwdInfo(ToSjis("ＦＷＤ転送 プロンプト待ち"));
  return !Failed(link.WaitStr(">", AppSettings().RcvTimeOut));
}

// Every outgoing message offered in table order. False when the link failed.
bool OfferMessages(Line& link) {
  for (int i = 0; i < Table().Count(); ++i) {
    if (IsOutgoing(Table()[i])) {
      const MessageEntry& e = Table()[i];
      FwdInfo(ToSjis("ＦＷＤ転送 送信コマンド送信"));
      ShowFields(e);
      if (FWDSendCmd(link, i, true) != 0) return false;
      FwdInfo(ToSjis("ＦＷＤ転送 OK/NO待ち"));
      const std::string answer = link.RcvStr(AppSettings().RcvTimeOut, true);
      // A time-out is no acceptance: sending the text then would put it where the BBS
      // expects commands.
      if (answer.empty() || HasTimeOutMark(answer)) return false;
      // FBB accepts with "OK " (a trailing blank) and refuses a BID it has with "N - BID",
      // a malformed line with "NO - Incorrect parameter.": only the first letter counts.
      if (answer[0] != 'N') {
        FwdInfo(ToSjis("ＦＷＤ転送 メッセージ送信"));
        if (FWDSendFile(link, i) != 0) return false;
      }
      // FBB sends ">" after the text, and after a refusal too, before it reads the next offer.
      if (!WaitPrompt(link)) return false;
      // Refused or taken, the message has been offered and is not offered again.
      Table()[i].Status[1] = 'F';
    }
    ComPanelClear();
  }
  return true;
}

// The BBS is invited with "F>" for each of its messages.
FwdEnd ReceiveMessages(Line& link, int& statement) {
  FwdInfo(ToSjis("ＦＷＤ転送 受信中"));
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
  FwdInfo(ToSjis("ＦＷＤ転送 ＳＩＤ受信待ち"));
  // FBB's SID comes after the login: "[FBB-7.0.11-AB1FHMRX$]".
  if (Failed(link.WaitStr("[", AppSettings().RcvTimeOut))) return FwdEnd::LinkFailed;
  statement = 20;
  if (!WaitPrompt(link)) return FwdEnd::LinkFailed;
  statement = 30;
  FwdInfo(ToSjis("ＦＷＤ転送 ＳＩＤ送信"));
  if (HasTimeOutMark(link.SendStr(kOwnSid, 0, true))) return FwdEnd::LinkFailed;
  // FBB answers the SID with ">" alone and sends no second SID.
  statement = 40;
  if (!WaitPrompt(link)) return FwdEnd::LinkFailed;
  statement = 50;
  if (!OfferMessages(link)) return FwdEnd::LinkFailed;
  return ReceiveMessages(link, statement);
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
  FwdInfo(ToSjis("ＦＷＤ転送 コネクト中"));
  ComStatusOn();
  FwdEnd end = FwdEnd::Error;
  int statement = 0;
  try {
    if (Connect(link) != 0) {
      ComStatusOff();  // the line is already closed
      return FwdEnd::ConnectFailed;
    }
    end = Exchange(link, statement);
  } catch (const FwdError& e) {
    ReportError(e.number, e.statement, e.what());
  } catch (const std::exception& e) {
    ReportError(0, statement, e.what());
  }
  Disconnect(link);
  ComStatusOff();
  return end;
}

void FwdRun() { FwdExchange(); }

}  // namespace vxq

#include "autopilot/auto_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <system_error>

#include "autopilot/auto_common.h"
#include "autopilot/auto_read.h"
#include "autopilot/auto_timer.h"
#include "autopilot/bbs_kind.h"
#include "autopilot/connect.h"
#include "autopilot/fwd_send_cmd.h"
#include "autopilot/list_columns.h"
#include "autopilot/list_receive.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/monitor.h"
#include "core/paths.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "link/line.h"
#include "store/message_counter.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

namespace {

// Keeps the last line received in the upload phase, quoted in its failure lines.
std::string Received(Line& link, std::string line) {
  if (!HasTimeOutMark(line)) link.lastUploadLine = line;
  return line;
}

std::string UploadStep(int index) {
  return Bilingual("メッセージ ", "uploading message ") + Table()[index].Number +
         Bilingual(" の送信", "");
}

// 0 uploaded (or refused and marked); -1 the upload failed (the link has been dropped).
int UploadOne(Line& link, int index) {
  ShowFields(Table()[index]);
  if (FWDSendCmd(link, index, false) != 0) {
    RunLog("送信コマンド送信中に回線断", Quoted(link.lastUploadLine));
    RecordLineFailure(link, UploadStep(index));
    DropRun(link);
    return -1;
  }
  const int r = AutoSendFile(link, index);
  if (r == -1) {
    RunLog("ファイル送信中に回線断", Quoted(link.lastUploadLine));
    RecordLineFailure(link, UploadStep(index));
    DropRun(link);
    return -1;
  }
  if (r == -2) MarkUploadSent(Table()[index], "AutoPilot>");
  // A command refused with the prompt itself leaves no other prompt to wait for.
  bool prompt = r == -2 && IsPrompt(link, link.lastUploadLine);
  for (int i = 0; i < 10 && !prompt; ++i) {
    // A failed line ends the wait at once instead of after nine more time-outs.
    const std::string line = Received(link, link.RcvLine(AppSettings().RcvTimeOut, true));
    if (line == TimeOutMark) break;
    prompt = IsPrompt(link, line);
  }
  if (!prompt) {
    RunLog("ファイル送信終了後プロンプト待ちで回線断");
    RecordLineFailure(link, UploadStep(index));
    DropRun(link);
    return -1;
  }
  MarkUploadSent(Table()[index], "AutoPilot>");
  return 0;
}

bool UploadAll(Line& link) {
  RunInfo("オートパイロット メッセージ送信中");
  RunLog("メッセージ送信");
  link.lastUploadLine.clear();
  for (int i = 0; i < Table().Count(); ++i)
    if (IsOutgoing(Table()[i]) && UploadOne(link, i) != 0) return false;
  return true;
}

// Ends the run after a failed step.
bool Fail(Line& link, const char* line, const std::string& step) {
  RecordLineFailure(link, step);
  RunLog(line);
  DropRun(link);
  return false;
}

// The same for a failed reading phase, whose link is already down: the log line comes after
// the disconnection.
bool ReadFailed(Line& link, const char* line) {
  RecordLineFailure(link, Bilingual("メッセージ読み取り", "reading messages"));
  Disconnect(link);
  RunLog(line);
  ComStatusOff();
  return false;
}

// The continuation of a list that broke off in an earlier run; false when the link failed.
bool ContinueList(Line& link, int form) {
  const std::string path = UserFile(kListNextFile);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::string text;
  ReadFile(path, text);
  std::filesystem::remove(path, ec);
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) return true;
  const std::string& range = lines[0];
  const size_t comma = range.find(',');
  const std::string from = Trim(range.substr(0, comma));
  const std::string to =
      comma == std::string::npos
          ? ""
          : Trim(range.substr(comma + 1, range.find(',', comma + 1) - comma - 1));
  return SendListCommand(link, from, to, form) && ReceiveList(link, from, false);
}

// The regular list. A window that lists nothing for this user (others' mail, killed messages)
// while the BBS numbers higher is passed over: `ListNum` moves to its end and the next window
// is listed, so that a gap wider than `ListCount` does not hold every later visit at the same
// range. Where the BBS's highest number is not known, the empty window is only reported.
bool RegularList(Line& link, int form) {
  for (;;) {
    const auto [from, to] = ListRange(ReadSetting(Key::ListNum), ReadSetting(Key::ListCount));
    if (!SendListCommand(link, from, to, form) || !ReceiveList(link, from, true)) return false;
    if (link.listedLines > 0) return true;
    RunInfo("オートパイロット リストの範囲は空でした");
    const std::string_view ask = RunBbsKind().lastListCommand;
    if (link.bbsLastNumber == 0 && !ask.empty() && !LearnLastNumber(link, std::string(ask)))
      return false;
    const long end = LeadingNumber(to);
    if (link.bbsLastNumber <= end || end <= LeadingNumber(from)) {
      RunLog("リストの範囲は空でした ", link.listCommand);
      return true;
    }
    RunLog("リストの範囲は空でした ",
           link.listCommand + " ListNum=" + to + " (" + std::to_string(link.bbsLastNumber) + ")");
    WriteListNum(to);
  }
}

bool RunSteps(Line& link) {
  int statement = 10;
  ClearRunFailure();
  link.bbsLastNumber = 0;
  try {
    SetSerchPos();
    RunInfo("オートパイロット コネクト中");
    RunLog("コネクト開始");
    ComStatusOn();
    statement = 20;
    if (Connect(link) != 0) return Fail(link, "コネクト失敗", Bilingual("接続", "connecting"));

    RunInfo("オートパイロット ＳＩＤ受信待ち");
    RunLog("ＳＩＤ受信待ち");
    if (AwaitSid(link).empty()) {
      RunLog("SID受信失敗");
      DropRun(link);
      return false;
    }

    RunInfo("オートパイロット プロンプト待ち");
    RunLog("プロンプト待ち");
    std::string prompt = GetPrompt(link);
    if (prompt == TimeOutMark)
      return Fail(link, "プロンプト取得失敗",
                  Bilingual("プロンプト待ち", "waiting for the BBS's prompt"));
    link.PromptPattern = prompt;
    AutoTimerEnable(true);

    statement = 30;
    if (ReadSetting(Key::SysopMode).substr(0, 1) == "Y") {
      link.SendStr("@", 0, true);
      prompt = GetPrompt(link);
      if (prompt == TimeOutMark)
        return Fail(link, "ＳＹＳＯＰモード移行失敗",
                    Bilingual("ＳＹＳＯＰモード移行", "changing to sysop mode"));
      link.PromptPattern = prompt;
    }

    statement = 40;
    if (!UploadAll(link)) return false;

    statement = 50;
    const int form = ReadSettingInt(Key::ListCommand);
    if (!ContinueList(link, form)) return false;

    statement = 60;
    RunInfo("オートパイロット 予約済メッセージ読み取り中");
    RunLog("予約済メッセージ読み取り");
    if (!AutoReadNextMail(link)) return ReadFailed(link, "予約済メッセージ読み取り失敗");

    statement = 70;
    if (!RegularList(link, form)) return false;

    statement = 80;
    RunInfo("オートパイロット メッセージ受信中");
    RunLog("メッセージ受信");
    if (!AutoReadNextMail(link)) return ReadFailed(link, "メッセージ読み取り失敗");

    statement = 90;
    RunInfo("オートパイロット 回線断");
    RunLog("オートパイロット正常終了");
    link.SendStr("B", 0, true);
    DropRun(link);
    return true;
  } catch (const std::exception& e) {
    int number = 0;
    if (auto* re = dynamic_cast<const RunError*>(&e)) {
      number = re->number;
      statement = re->statement;
    } else if (auto* se = dynamic_cast<const std::system_error*>(&e)) {
      number = se->code().value();
    }
    RecordRunFailure(Bilingual("オートパイロット", "AutoPilot"),
                     Bilingual("エラー ", "error ") + std::to_string(number) + ":" +
                         std::to_string(statement) + " (" + e.what() + ")");
    ErrorProc("AutoPilot", number, statement, e.what());
    PrtInfo(ToSjis("不当なリストを取得しました。") + "\r\n" +
            ToSjis("リスト文字化けが原因と推測されます。") + "\r\n" +
            ToSjis("通信を強制終了します"));
    LogErrorLine("AutoPilot", number, statement);
    DropRun(link);
    return false;
  }
}

// Whether the BBS answered a send command with its prompt, which means it refused the
// command: FBB 7.0.11 asks no title for a BID it already holds, but says (the words are
// misleading) and goes back to its prompt:
//   "Message for ALL has been cancelled (message has no title)."
//   "(1) JA1BBS BBS>"
// A title sent then runs as a command, and so would every line of the text after it. A title
// prompt is the last thing a BBS sends before it waits for the title, so whole lines that
// follow the answer within the silence of a line end are read here; a fragment ("Title:")
// is the BBS waiting.
bool RefusedWithPrompt(Line& link, std::string answer) {
  for (;;) {
    if (IsPrompt(link, answer)) return true;
    if (answer.size() < 2 || answer.compare(answer.size() - 2, 2, "\r\n") != 0) return false;
    if (!link.InputWithin(kLineSilence)) return false;
    answer = Received(link, link.RcvStr(AppSettings().RcvTimeOut, true));
    if (HasTimeOutMark(answer)) return false;  // the title's send then fails as well
  }
}

}  // namespace

std::pair<std::string, std::string> ListRange(const std::string& listNum,
                                              const std::string& listCount) {
  std::string from = std::to_string(LeadingNumber(listNum) + 1);
  if (from == "2") from = "1";
  return {from, std::to_string(LeadingNumber(from) + LeadingNumber(listCount))};
}

std::string PromptPatternOf(const std::string& line) {
  std::string pattern;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A double-byte character goes whole: its trail byte may be "[" ("ー" is 81 5B), which
    // as a bracket would make a Japanese prompt a pattern that never matches it.
    if (IsKanjiLead(static_cast<unsigned char>(c)) && i + 1 < line.size()) {
      pattern += line.substr(i++, 2);
      continue;
    }
    if (c == ' ' || (c >= '0' && c <= '9'))
      pattern += '*';
    else if (c == '[')
      pattern += "[[]";
    else if (c == '#')  // as a pattern it would match a digit only ("BBS#>")
      pattern += "[#]";
    else
      pattern += c;
  }
  return pattern;
}

std::string GetPrompt(Line& link) {
  Trace("GetPrompt");
  // Lines that never hold a prompt (a TNC monitoring a busy channel, a node's beacons) come
  // before the time limit is running: the prompt must come within the receive time-out.
  const int minutes = std::max(AppSettings().RcvTimeOut, 1);
  const Millis deadline = Clk().Monotonic() + minutes * Millis(60000);
  std::string line;
  do {
    if (Clk().Monotonic() >= deadline) {
      link.boundReached = LinesWithoutFor(ToSjis("プロンプト"), "a prompt", minutes);
      return TimeOutMark;
    }
    line = link.RcvLine(AppSettings().RcvTimeOut, true);
    if (line == TimeOutMark) return TimeOutMark;
    if (const long last = LastNumberIn(RunBbsKind(), line); last > 0) link.bbsLastNumber = last;
  } while (line.find(">\r\n") == std::string::npos);
  if (line == ">\r\n")
    Ui().MessageBox(
        Bilingual("ＲＢＢＳのプロンプトが > のみです。メッセージ中の引用符などをプロンプトとして"
                  "誤認識する可能性があります。オートパイロット停止後手動でＲＢＢＳに接続し"
                  "プロンプトを変更することをおすすめします。",
                  "The BBS's prompt is only \">\": a quote mark in a message may be taken for "
                  "it. After the run, connect to the BBS by hand and change the prompt."),
        BoxIcon::None, kBoxTitle);
  return PromptPatternOf(line);
}

int AutoSendFile(Line& link, int index) {
  Trace("AutoSendFile");
  const MessageEntry& e = Table()[index];
  const std::string r = Received(link, link.RcvStr(AppSettings().RcvTimeOut, true));
  if (!AppSettings().TitlePrompt.empty() && r != AppSettings().TitlePrompt + "\r\n") return -2;
  if (HasTimeOutMark(r)) return -1;
  if (AppSettings().TitlePrompt.empty() && RefusedWithPrompt(link, r)) return -2;
  if (HasTimeOutMark(link.SendStr(NulCut(e.Title), 0, true))) return -1;
  if (Received(link, link.RcvLine(AppSettings().RcvTimeOut, true)) == TimeOutMark) return -1;
  std::string text;
  if (!ReadFile(MessageFilePath(e.Number), text))
    throw RunError(errno != 0 ? errno : EIO, 5, "message " + e.Number + ": cannot read");
  for (const std::string& line : UploadLines(text))
    if (HasTimeOutMark(link.SendStr(line, 0, true))) return -1;
  if (HasTimeOutMark(link.SendStr("/EX", 0, true))) return -1;
  return 0;
}

bool Auto() {
  Line link;
  return Auto(link);
}

bool Auto(Line& link) {
  Trace("Auto");
  if (AppState().TermBusy) return false;
  const CounterBatch counter;
  return RunSteps(link);
}

}  // namespace vxq

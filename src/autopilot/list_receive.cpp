#include "autopilot/list_receive.h"

#include <algorithm>
#include <cstdlib>

#include "autopilot/auto_common.h"
#include "autopilot/bbs_answers.h"
#include "autopilot/download_rules.h"
#include "autopilot/list_columns.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/line.h"

namespace vxq {

namespace {

// A message number no BBS reaches: a line that carries one is garbled, and taken as the
// newest message it would make every later run ask for a range that holds nothing.
constexpr long kMaxMessageNumber = 99999999;

// A list with far more lines than its range asked for does not end by itself (a BBS that
// repeats its list, a line that keeps sending): it is broken off at this many lines.
constexpr long kOpenRangeLines = 5000;
long MaxListLines(const Line& link) { return 2 * std::max(link.listRangeSize, 1L) + 10; }

// Whether a numbered line carries a number no BBS can hold; such a line is logged, then
// left out of the list.
bool AbsurdNumber(const std::string& line) {
  if (std::labs(LeadingNumber(line)) <= kMaxMessageNumber) return false;
  RunLog("リスト行の番号が不正 ", Quoted(line));
  return true;
}

// Whether a received line ends the list. A list quotes a prompt only inside a numbered line (in
// a title); any other line that looks like the prompt is the BBS's, unless more input already
// waits behind it.
bool ListEnds(Line& link, const std::string& line) {
  if (!IsPrompt(link, line)) return false;
  if (LeadingNumber(line) == 0) return !link.InputWithin(Millis(0));
  return AtPrompt(link, line);
}

}  // namespace

void WriteListNum(const std::string& number) {
  LogUnwritten("WriteListNum", WriteSetting(Key::ListNum, std::to_string(LeadingNumber(number))));
}

bool SendListCommand(Line& link, const std::string& from, const std::string& to, int form) {
  Trace("ListCommand");
  RunInfo("オートパイロット リストコマンド送信");
  RunLog("リストコマンド送信");
  const std::string command = "L " + from + (form == 0 ? " " : "-") + to;
  link.listCommand = command;
  // An open range ("L 101-", a resume line without its end) has no size to go by.
  link.listRangeSize = LeadingNumber(to) >= LeadingNumber(from)
                           ? LeadingNumber(to) - LeadingNumber(from) + 1
                           : kOpenRangeLines;
  if (HasTimeOutMark(link.SendStr(command, 0, true))) {
    RunLog("リストコマンド送信失敗");
    RecordLineFailure(link, Bilingual("リストコマンド送信", "sending the list command"));
    DropRun(link);
    return false;
  }
  return true;
}

bool ReceiveList(Line& link, const std::string& from, bool updateListNum) {
  Trace("ListReceive");
  link.listedLines = 0;
  RunInfo("オートパイロット リスト受信待ち");
  RunLog("リスト受信待ち");
  std::string r = link.RcvLine(AppSettings().RcvTimeOut, true);
  if (r == TimeOutMark) {
    RunLog("リスト受信待機中に回線断1", Quoted(r));
    RecordLineFailure(link, Bilingual("リスト受信", "receiving the list"));
    DropRun(link);
    return false;
  }
  // FBB answers a range with nothing in it ("L 105-101") with the prompt alone.
  while (LeadingNumber(r) == 0 || AbsurdNumber(r)) {
    if (IsBbsError(r)) {
      // Not an empty list: the list command itself was refused (its form, say).
      RunLog("リストコマンド拒否 ", link.listCommand + " " + Quoted(r));
      RunInfo("オートパイロット リストコマンド拒否");
      RecordRunFailure(Bilingual("リスト受信", "receiving the list"),
                       Bilingual("ＢＢＳがリストコマンド ", "the BBS refused the list command ") +
                           link.listCommand + Bilingual(" を拒否しました", ""));
      DropRun(link);
      return false;
    }
    if (ListEnds(link, r)) {
      Ui().SetPanelText(Panel::Rcv, "");
      return true;
    }
    r = link.RcvLine(AppSettings().RcvTimeOut, true);
    if (r == TimeOutMark) {
      RunLog("リスト受信待機中に回線断2", Quoted(r));
      RecordLineFailure(link, Bilingual("リスト受信", "receiving the list"));
      DropRun(link);
      return false;
    }
  }
  RunInfo("オートパイロット リスト受信中");
  RunLog("リスト受信中");
  const std::string first = r;
  std::string last = r;
  // The range not yet received goes to "LISTNEXT.TXT" for the next run.
  auto brokenOff = [&] {
    DropRun(link);
    AppendOrFail(kListNextFile, from + "," + std::to_string(LeadingNumber(last) - 1), 30);
    if (updateListNum) WriteListNum(first);
    return false;
  };
  long lines = 0;
  // A prompt quoted in a list line's title is followed at once by more of the list.
  while (!ListEnds(link, r)) {
    if (HasTimeOutMark(r)) {
      RunLog("リスト受信待機中に回線断3", Quoted(r));
      RecordLineFailure(link, Bilingual("リスト受信", "receiving the list"));
      return brokenOff();
    }
    if (++lines > MaxListLines(link)) {
      RunLog("リスト行数超過 ", link.listCommand + " " + std::to_string(lines - 1));
      RunInfo("オートパイロット リスト行数超過");
      RecordRunFailure(Bilingual("リスト受信", "receiving the list"),
                       Bilingual("リストが ", "the list went on past ") +
                           std::to_string(lines - 1) +
                           Bilingual(" 行を超えても終わりません", " lines without an end"));
      return brokenOff();
    }
    if (LeadingNumber(r) == 0 || !AbsurdNumber(r)) {
      if (LeadingNumber(r) != 0) ++link.listedLines;
      last = r;
      if (IsDownloadWanted(r)) {
        Ui().SetPanelText(Panel::Rcv, Bilingual("する", "Yes"));
        AppendOrFail(kReadNextFile, r, 10);
      } else {
        Ui().SetPanelText(Panel::Rcv, Bilingual("しない", "No"));
      }
      if (LeadingNumber(r) != 0) AppendOrFail(kListFile, std::string(LineBody(r)), 20);
    }
    r = link.RcvLine(AppSettings().RcvTimeOut, true);
    Pump().RunPending();
  }
  Ui().SetPanelText(Panel::Rcv, "");
  if (updateListNum) WriteListNum(first);
  return true;
}

bool LearnLastNumber(Line& link, const std::string& command) {
  Trace("LearnLastNumber");
  // The header, a line or two, FBB's notices: more than this is no answer to the command.
  constexpr int kMaxLines = 50;
  if (!HasTimeOutMark(link.SendStr(command, 0, true))) {
    for (int i = 0; i < kMaxLines; ++i) {
      const std::string r = link.RcvLine(AppSettings().RcvTimeOut, true);
      if (r == TimeOutMark) break;
      if (ListEnds(link, r)) return true;
      const long n = LeadingNumber(r);
      if (n > 0 && n <= kMaxMessageNumber) link.bbsLastNumber = std::max(link.bbsLastNumber, n);
    }
  }
  RunLog("最終番号の取得失敗 ", command);
  RecordLineFailure(link, Bilingual("最終番号の取得", "asking for the last message"));
  DropRun(link);
  return false;
}

bool AutoListCut(const std::string& line, MessageEntry& entry) {
  Trace("AutoListCut");
  std::string_view text = line;
  if (LeadingNumber(text) < 0) text.remove_prefix(1);
  const ListFields f = CutListLine(text, Columns());
  if (!f.whole) return false;
  entry = MessageEntry{};
  entry.To = std::string(f.to);
  entry.AtBbs = std::string(f.atBbs);
  entry.From = std::string(f.from);
  entry.Title = std::string(f.title);
  entry.Status = entry.To == AppSettings().MyCall ? kReceivedMail : kReceivedToOthers;
  return true;
}

}  // namespace vxq

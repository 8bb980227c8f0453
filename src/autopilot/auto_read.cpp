#include "autopilot/auto_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "autopilot/auto_common.h"
#include "autopilot/connect.h"
#include "autopilot/list_columns.h"
#include "autopilot/list_receive.h"
#include "autopilot/read_reply.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/monitor.h"
#include "core/paths.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/line.h"
#include "store/message_counter.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

bool MailKillOn() { return ReadSetting(Key::MailKill).substr(0, 1) == "Y"; }

// Reads lines up to the prompt; false when 10 lines in a row are not the prompt, or the line
// fails (waiting out nine more receive time-outs would only keep a dead line busy).
bool PromptWithin10(Line& link) {
  for (int i = 0; i < 10; ++i) {
    std::string r = link.RcvLine(AppSettings().RcvTimeOut, true);
    if (r == TimeOutMark) return false;
    if (IsPrompt(link, r)) return true;
  }
  return false;
}

void ReportError(Line& link, const char* routine, int number, int statement,
                 const std::string& what) {
  ErrorProc(routine, number, statement, what);
  LogErrorLine(routine, number, statement);
  DropRun(link);
}

// The error number of an exception: its system error code when it has one.
int ErrorNumber(const std::exception& e) {
  if (auto* se = dynamic_cast<const std::system_error*>(&e)) return se->code().value();
  if (auto* re = dynamic_cast<const RunError*>(&e)) return re->number;
  return 0;
}

// Whether the prompt just received ends the reply. Once the reply is complete, only input
// already waiting behind the prompt says otherwise (a prompt quoted at the very end of a text);
// before that a prompt is text, unless the reply has no known end and the guard's silence
// must tell.
bool EndsReply(Line& link, const ReplyReader& reply) {
  if (reply.Complete()) return !link.InputWithin(Millis(0));
  if (reply.Bounded()) return false;
  return !link.InputWithin(PromptGuard());
}

enum class ReadOutcome { Read, Refused, Failed };

// Reads the message into "READ.TXT". Refused: the BBS answered with an error instead of the
// message (nothing to store; the line is still up). Failed: the line failed, the text went on
// past its bound, or the reply was not the message asked for (the link is then dropped).
ReadOutcome ReadInto(Line& link, long number, long listedSize) {
  const std::string step = Bilingual("メッセージ ", "reading message ") + std::to_string(number) +
                           Bilingual(" の読み取り", "");
  link.SendStr(AppSettings().ReadCommand + " " + std::to_string(number), 0, true);
  std::ofstream out(UserFile(kReadFile), std::ios::binary | std::ios::trunc);
  if (!out)
    throw RunError(errno != 0 ? errno : EIO, 20, std::string(kReadFile) + ": cannot create");
  ReplyReader reply(RunBbsKind(), number, listedSize);
  std::string first;
  long size = 0;
  const long limit = MaxMessageBytes();
  for (;;) {
    std::string r = link.RcvLine(AppSettings().RcvTimeOut, true);
    if (HasTimeOutMark(r)) {
      out.close();
      RecordLineFailure(link, step);
      Disconnect(link);
      return ReadOutcome::Failed;
    }
    if (IsPrompt(link, r) && EndsReply(link, reply)) break;
    size += static_cast<long>(r.size());
    if (size > limit) {
      // A text that never ends: nothing of it is stored, and the run ends here.
      out.close();
      RunLog("メッセージが長すぎます ", std::to_string(number) + " " + std::to_string(size));
      RunInfo("オートパイロット メッセージが長すぎます");
      RecordRunFailure(step, Bilingual("メッセージが ", "the text went on past ") +
                                 std::to_string(limit / 1024) +
                                 Bilingual(" KB を超えても終わりません", " KB without an end"));
      Disconnect(link);
      return ReadOutcome::Failed;
    }
    if (first.empty()) first = r;
    if (reply.Take(r) == ReplyReader::Part::Notice) {
      if (!LineBody(r).empty() && !reply.Refused()) RunLog("ＢＢＳのお知らせ ", Quoted(r));
      continue;
    }
    if (!reply.Problem().empty()) {
      // Stored, a reply that is not the message asked for would shift every text after it.
      out.close();
      RunLog("メッセージの形が違います ", std::to_string(number) + " " + Quoted(r));
      RunInfo("オートパイロット メッセージの形が違います");
      RecordRunFailure(step, reply.Problem());
      Disconnect(link);
      return ReadOutcome::Failed;
    }
    out << r;
  }
  out.close();
  if (!out) throw RunError(EIO, 30, std::string(kReadFile) + ": write failed");
  if (reply.Refused()) {
    RunLog("メッセージ読み取り拒否 ", std::to_string(number) + " " + Quoted(first));
    PrtInfo(Bilingual("メッセージ ", "message ") + std::to_string(number) +
            Bilingual(" はＢＢＳにありません: ", " is not on the BBS: ") +
            std::string(LineBody(first)) + "\r\n");
    return ReadOutcome::Refused;
  }
  return ReadOutcome::Read;
}

// A message listed larger than the read's bound is not read at all: reading it would only end
// the run at the bound, at the same message in every later run.
bool TooLargeToRead(long number, long listedSize) {
  if (listedSize < 0 || listedSize <= MaxMessageBytes()) return false;
  const std::string kb = std::to_string((listedSize + 1023) / 1024);
  RunLog("メッセージが大きすぎるため読みません ", std::to_string(number) + " " + kb + " KB");
  Ui().SetPanelText(Panel::Info, ToSjis("オートパイロット 大きすぎるメッセージを飛ばしました ") +
                                     std::to_string(number) + " (" + kb + " KB)");
  PrtInfo(
      Bilingual("メッセージ ", "message ") + std::to_string(number) + Bilingual(" は ", " is ") +
      kb +
      Bilingual(" KB で MaxMessageKB を超えるため読みません", " KB, over MaxMessageKB: not read") +
      "\r\n");
  return true;
}

// Where each line of a file's text starts, as SplitLines cuts it.
std::vector<size_t> LineStarts(const std::string& text) {
  std::vector<size_t> starts;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    starts.push_back(start);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) starts.push_back(start);
  return starts;
}

// "READNEXT.TXT" without the lines from byte `at` on (those already read, as the file is
// read from its end). A killed program leaves the cut in place; no flush of its own: the next
// message's store flushes the file system's journal, the cut with it, so a power cut repeats
// at most the last message read (a flush here would double the disk waits of a visit).
bool CutReadNextAt(const std::string& path, size_t at) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool ok = ::ftruncate(fd, static_cast<off_t>(at)) == 0;
  return ::close(fd) == 0 && ok;
}

std::string StoreFailureText(const StoreError& e) { return "FileWrite2: " + e.text; }

// The reserved message being stored: written before it is stored, removed once
// "READNEXT.TXT" no longer holds its line. A run killed in between leaves it behind, and the
// next run learns from the index whether the message reached the store, and so whether its
// line is done: a message is never stored twice, nor its line dropped unstored.
// A kill keeps the page cache, so writing it before the store is enough: no flush and no
// replace-by-rename of its own (a journal cut short by a kill does not parse, or names no
// stored message, and is dropped). A power cut can lose it, as it can the cut of
// "READNEXT.TXT": the last message read may then be read again.
// Our own file, always under this exact name: no search of the folder for another spelling.
constexpr const char* kReadJournal = "READ.JNL";

std::string ReadJournalPath() { return PathJoin(AppSettings().UserDirPrefix, kReadJournal); }

struct ReadJournal {
  long number = 0;        // the number the message gets
  std::string to, title;  // as the index keeps them
  size_t lineStart = 0;   // where its line starts in "READNEXT.TXT"
  size_t fileSize = 0;    // the size of "READNEXT.TXT" then
};

bool WriteReadJournal(const ReadJournal& j) {
  const int fd = ::open(ReadJournalPath().c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const bool ok =
      WriteAll(fd, std::to_string(j.number) + " " + std::to_string(j.lineStart) + " " +
                       std::to_string(j.fileSize) + "\r\n" + j.to + "\r\n" + j.title + "\r\n");
  return ::close(fd) == 0 && ok;
}

void RemoveReadJournal() { ::unlink(ReadJournalPath().c_str()); }

}  // namespace

// The line of a message stored just before a kill is taken out of "READNEXT.TXT" when the file
// is still as the journal saw it.
void FinishInterruptedRead() {
  const std::string path = UserFile(kReadNextFile);
  std::string text;
  if (!ReadFile(ReadJournalPath(), text)) return;
  const std::vector<std::string> lines = SplitLines(text);
  long number = 0;
  unsigned long long start = 0, size = 0;
  if (lines.size() >= 3 &&
      std::sscanf(lines[0].c_str(), "%ld %llu %llu", &number, &start, &size) == 3) {
    const int i = EntryLookup(number);
    std::error_code ec;
    if (i >= 0 && Table()[i].To == lines[1] && Table()[i].Title == lines[2] &&
        fs::file_size(path, ec) == size && !ec && CutReadNextAt(path, start))
      RunLog("保存済みの予約行を除きました ", std::to_string(number));
  }
  RemoveReadJournal();
}

int AutoReadMail(Line& link, const std::string& line, const std::function<bool()>& keep) {
  Trace("AutoReadMail");
  int statement = 10;
  try {
    const long n = LeadingNumber(line);
    const long listedSize = ListedSize(line, Columns());
    if (TooLargeToRead(std::labs(n), listedSize)) return kReadSkipped;
    const ReadOutcome read = ReadInto(link, std::labs(n), listedSize);
    if (read == ReadOutcome::Failed) return -1;
    if (read == ReadOutcome::Refused) return kReadSkipped;
    statement = 40;
    if (keep && !keep()) return -2;
    statement = 50;
    if (n < 0 && MailKillOn()) {
      link.SendStr("K " + std::to_string(std::labs(n)), 0, true);
      if (!PromptWithin10(link)) {
        RunLog("自分宛メール受信中回線断");
        DropRun(link);
        return -3;
      }
    }
    return 0;
  } catch (const std::exception& e) {
    ReportError(link, "AutoReadMail", ErrorNumber(e), statement, e.what());
    return -1;
  }
}

bool AutoReadNextMail(Line& link) {
  Trace("AutoReadNextMail");
  const std::string path = UserFile(kReadNextFile);
  int statement = 10;
  try {
    std::error_code ec;
    FinishInterruptedRead();
    if (!fs::exists(path, ec)) return true;
    std::string text;
    if (!ReadFile(path, text))
      throw RunError(errno != 0 ? errno : EIO, 10, "READNEXT.TXT: cannot read");
    std::vector<std::string> lines = SplitLines(text);
    const std::vector<size_t> starts = LineStarts(text);
    size_t onDisk = text.size();  // the file's size now, as lines are cut off its end
    long failedAt = -1;
    bool failed = false, storeFailed = false;
    StoreResult stored;  // of the last message stored
    statement = 20;
    for (long k = static_cast<long>(lines.size()) - 1; k >= 0; --k) {
      std::string& line = lines[static_cast<size_t>(k)];
      if (LeadingNumber(line) == 0) continue;
      MessageEntry e;
      if (!AutoListCut(line + "\r", e)) {
        // Kept, this line would end every later run the same way.
        RunLog("予約行の切り出し失敗", Quoted(line));
        continue;
      }
      ShowFields(e);
      // A line written back after a failed read already carries the mark: marked twice, it
      // would read as message 0.
      if (e.To == AppSettings().MyCall && line[0] != '-') line.insert(0, "-");
      if (e.AtBbs.empty()) e.AtBbs = AppSettings().HomeRBBS;
      const ReadJournal journal{NextMessageNumber(), UpperAscii(CleanField(e.To)),
                                CleanField(e.Title, true), starts[static_cast<size_t>(k)], onDisk};
      const int r = AutoReadMail(link, line, [&] {
        if (!WriteReadJournal(journal))
          throw RunError(errno != 0 ? errno : EIO, 22,
                         std::string(kReadJournal) + ": cannot write");
        if (FileWrite2(UserFile(kReadFile), e.Status, e.To, e.AtBbs, e.From, e.Title, e.Bid, "***",
                       false, &stored) == 0)
          return true;
        const StoreError& err = stored.error;
        // Stored and indexed, only a history file failed: reading it again would store it twice.
        if (err.stored) ErrorProc("FileWrite2", err.number, err.statement, err.text);
        return err.stored;
      });
      if (r != 0 && r != kReadSkipped) {
        // A mail stored before its kill failed is done here; it only stays on the BBS.
        failed = true;
        failedAt = r == -3 ? k - 1 : k;
        storeFailed = r == -2;
        break;
      }
      // Done with this line: a run killed from here on starts again at the line before it.
      if (!CutReadNextAt(path, starts[static_cast<size_t>(k)]))
        throw RunError(errno != 0 ? errno : EIO, 25, "READNEXT.TXT: cannot shorten");
      onDisk = starts[static_cast<size_t>(k)];
      RemoveReadJournal();
    }
    statement = 30;
    if (!failed) {
      fs::remove(path, ec);
      return true;
    }
    std::string back;
    for (long i = 0; i <= failedAt; ++i) back += lines[static_cast<size_t>(i)] + "\r\n";
    if (!WriteFileAtomic(path, back))
      throw RunError(errno != 0 ? errno : EIO, 30, "READNEXT.TXT: cannot write");
    if (storeFailed) {
      RecordRunFailure(Bilingual("メッセージ保存", "storing a message"), stored.error.text);
      throw RunError(stored.error.number, 40, StoreFailureText(stored.error));
    }
    return false;
  } catch (const std::exception& e) {
    ReportError(link, "AutoReadNextMail", ErrorNumber(e), statement, e.what());
    return false;
  }
}

}  // namespace vxq

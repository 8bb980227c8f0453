#include "autopilot/auto_read.h"

#include <algorithm>
#include <cerrno>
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
#include "config/profile.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/run_failure.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/line.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

bool MailKillOn() { return AutoKey("MailKill", "Y", 5).substr(0, 1) == "Y"; }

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

// Reads the message into "READ.TXT"; false when the line failed (the link is then dropped).
bool ReadInto(Line& link, long number) {
  const std::string step = Bilingual("メッセージ ", "reading message ") + std::to_string(number) +
                           Bilingual(" の読み取り", "");
  link.SendStr(AppSettings().ReadCommand + " " + std::to_string(number), 0, true);
  std::ofstream out(UserFile(kReadFile), std::ios::binary | std::ios::trunc);
  if (!out)
    throw RunError(errno != 0 ? errno : EIO, 20, std::string(kReadFile) + ": cannot create");
  long size = 0;
  const long limit = MaxMessageBytes();
  for (;;) {
    std::string r = link.RcvLine(AppSettings().RcvTimeOut, true);
    if (HasTimeOutMark(r)) {
      out.close();
      RecordLineFailure(link, step);
      Disconnect(link);
      return false;
    }
    // A prompt quoted in the text is followed at once by more of it: the text goes on.
    if (AtPrompt(link, r)) break;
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
      return false;
    }
    out << r;
  }
  out.close();
  if (!out) throw RunError(EIO, 30, std::string(kReadFile) + ": write failed");
  return true;
}

std::string StoreFailureText(const StoreError& e) { return "FileWrite2: " + e.text; }

}  // namespace

int AutoReadMail(Line& link, const std::string& line, const std::function<bool()>& keep) {
  Trace("AutoReadMail");
  int statement = 10;
  try {
    const long n = LeadingNumber(line);
    if (!ReadInto(link, std::labs(n))) return -1;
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
    if (!fs::exists(path, ec)) return true;
    std::string text;
    if (!ReadFile(path, text))
      throw RunError(errno != 0 ? errno : EIO, 10, "READNEXT.TXT: cannot read");
    std::vector<std::string> lines = SplitLines(text);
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
      const int r = AutoReadMail(link, line, [&] {
        if (FileWrite2(UserFile(kReadFile), e.Status, e.To, e.AtBbs, e.From, e.Title, e.Bid, "***",
                       false, &stored) == 0)
          return true;
        const StoreError& err = stored.error;
        // Stored and indexed, only a history file failed: reading it again would store it twice.
        if (err.stored) ErrorProc("FileWrite2", err.number, err.statement, err.text);
        return err.stored;
      });
      if (r != 0) {
        // A mail stored before its kill failed is done here; it only stays on the BBS.
        failed = true;
        failedAt = r == -3 ? k - 1 : k;
        storeFailed = r == -2;
        break;
      }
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
    if (storeFailed) throw RunError(stored.error.number, 40, StoreFailureText(stored.error));
    return false;
  } catch (const std::exception& e) {
    ReportError(link, "AutoReadNextMail", ErrorNumber(e), statement, e.what());
    return false;
  }
}

}  // namespace vxq

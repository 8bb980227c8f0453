/*
 * Repairs the store after an interrupted writer in three steps: temporaries of atomic writes are
 * deleted, then message files without an index line, then BIDs missing from BID.DAT are appended.
 * TemporaryOf decides from the name alone what is a temporary, and a predicate for each directory
 * decides whose temporaries may go. The last two steps compare against the message table in
 * memory, so the index must be loaded first.
 */
#include "store/store_recovery.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/state.h"
#include "store/history_files.h"
#include "store/index_file.h"
#include "store/line_file.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// An editor's work file, "hhmmss.HTM".
bool IsWorkFileName(const std::string& name) {
  // The first non-digit must be the dot at index 6: "123456.HTM" passes, while "12345a.HTM" stops
  // at 5.
  return name.size() == 10 && name.compare(6, 4, ".HTM") == 0 &&
         name.find_first_not_of("0123456789") == 6;
}

bool TemporaryLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Removes the temporaries in `dir` of the files `wanted` accepts.
template <typename Wanted>
void RemoveTemporaries(const std::string& dir, Wanted wanted) {
  std::error_code ec;
  // A failed removal does not end the scan, because increment sets ec anew before the loop tests
  // it. A directory that cannot be opened gives no pass at all.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string of = TemporaryOf(name);
    if (of.empty()) continue;
    // A temporary of a temporary (a file made with mkstemp, then written atomically).
    const std::string inner = TemporaryOf(of);
    // "..READ.HTM.abc123.Xy12Z9" unwraps to ".READ.HTM.abc123" and then to "READ.HTM", so either
    // level can match.
    if (wanted(of) || (!inner.empty() && wanted(inner))) fs::remove(it->path(), ec);
  }
}

void RemoveUnindexedMessages(const std::string& dir) {
  const MessageTable& table = Table();
  std::set<long> indexed;
  for (const MessageEntry& e : table.Entries())
    if (!e.Blank()) indexed.insert(NumberValue(e.Number));
  for (const long n : KeptNumbers(table)) indexed.insert(n);
  if (indexed.empty()) return;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Other files in the directory, and names such as "007" with a leading zero, are not message
    // files and stay.
    if (!ValidMessageNumber(name) || indexed.count(NumberValue(name)) != 0) continue;
    std::error_code rm;
    if (fs::remove(it->path(), rm))
      LogLine("Store>" +
              Bilingual("索引にないメッセージファイルを削除しました: ",
                        "Removed a message file the index does not name: ") +
              name);
  }
}

}  // namespace

void RecordIndexedBids() {
  if (DjlMode()) return;
  const std::string path = UserFile(kBidFile);
  std::string data;
  std::error_code ec;
  // A missing file just means no known BIDs. One that exists but cannot be read ends the work,
  // since every BID would look new and be appended again.
  if (fs::exists(path, ec) && !ReadFile(path, data)) return;
  std::set<std::string> known;
  for (std::string& line : SplitLines(data)) known.insert(std::move(line));
  std::vector<MessageEntry> entries = Table().Entries();
  for (const std::string& line : SplitLines(Table().KeptLines())) {
    MessageEntry e;
    MessageCut(line, e);
    if (ValidMessageNumber(e.Number)) entries.push_back(std::move(e));
  }
  int added = 0;
  std::string first;
  for (const MessageEntry& e : entries) {
    const std::string bid = Trim(e.Bid);
    // The insert comes last in the test, so the BID of a blank or deleted entry does not hide the
    // same BID of a live one, and a BID shared by two live entries is added once.
    if (e.Blank() || IsDeleted(e.Status) || bid.empty() || !known.insert(bid).second) continue;
    // Known to be absent: appended without a scan of the file for each.
    if (AppendWholeLine(path, CleanField(bid)) != 0) continue;
    if (++added == 1) first = bid;
  }
  // One line, however many: a store from before this rule may lack many.
  if (added > 0)
    LogLine("Store>" +
            Bilingual("索引にある BID を BID.DAT に加えました: ",
                      "Added BIDs of the index to BID.DAT: ") +
            std::to_string(added) + " (" + first + (added > 1 ? ", ...)" : ")"));
}

std::string TemporaryOf(std::string_view tempName) {
  // mkstemp's six letters after ".NAME."
  if (tempName.size() < 9 || tempName[0] != '.') return "";
  // The shortest match has 9 characters: in ".A.abcdef" the second dot is at 9 - 7 = 2, and the
  // name is the one character between the dots.
  const size_t dot = tempName.size() - 7;
  if (tempName[dot] != '.') return "";
  for (size_t i = dot + 1; i < tempName.size(); ++i)
    if (!TemporaryLetter(tempName[i])) return "";
  return std::string(tempName.substr(1, dot - 1));
}

void ClearCrashLeftovers() {
  if (DjlMode()) return;
  const std::string& msgDir = AppSettings().MsgDir;
  RemoveTemporaries(msgDir, [](const std::string&) { return true; });
  // Beside the user's other files only the program's own: another program may be writing
  // its files there the same way.
  static const std::set<std::string> kOwn = {
      kToFieldFile, kAtBbsFile, kCallFile,      kAddrFile,  kBidFile,   "SPOOLOUT.TXT",
      "vxq-text",   "SEND.TXT", "READhtml.TXT", "READ.HTM", "READ.JNL", "READNEXT.TXT"};
  RemoveTemporaries(AppSettings().UserDirPrefix, [](const std::string& of) {
    return kOwn.count(of) != 0 || IsWorkFileName(of);
  });
  const fs::path settings(AppState().SettingsPath);
  const std::string settingsName = settings.filename().string();
  // A settings path without a directory part has an empty parent, so the current directory is
  // scanned.
  RemoveTemporaries(settings.parent_path().empty() ? "." : settings.parent_path().string(),
                    [&](const std::string& of) { return of == settingsName; });
  RemoveUnindexedMessages(msgDir);
  RecordIndexedBids();
}

}  // namespace vxq

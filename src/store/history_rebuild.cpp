/*
 * Recomputes four history files from the message table by two routes that share one table walk.
 * The walk hands out a file index and a value; HistoryRebuild collects these in memory and then
 * writes the files, while HistoryRebuildByFileScan deletes the files and adds the values on disk.
 */
#include "store/history_rebuild.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "store/history_files.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// The position here is the file index that WalkTable passes to add, so the two must change
// together.
const char* const kRebuiltFiles[] = {kToFieldFile, kAtBbsFile, kCallFile, kBidFile};

// Calls add(file, value) for every value the rebuild adds, in the order it adds them.
template <typename Add>
void WalkTable(Add&& add) {
  const MessageTable& table = Table();
  for (int i = table.LastIndex(); i >= 0; --i) {
    const MessageEntry& e = table[i];
    if (IsDeleted(e.Status)) continue;
    const bool mail = IsMail(e.Status);
    if (!mail) add(0, Trim(e.To));
    if (!mail) add(1, Trim(e.AtBbs));
    add(2, Trim(e.From));
    if (!e.Bid.empty()) add(3, Trim(e.Bid));
    Pump().RunPending();
  }
}

// One history file as FileDataBaseAdd would leave it, kept in memory.
struct HistoryList {
  bool created = false;
  std::vector<std::string> lines;
  std::unordered_set<std::string> seen;

  void Add(const std::string& value) {
    // Set even for an empty value: a file holding one empty line differs from a file that got no
    // value and is removed.
    created = true;
    std::string clean = CleanField(value);
    // The first occurrence fixes a value's place: "A", "B", "A" gives the lines A, B.
    if (seen.insert(clean).second) lines.push_back(std::move(clean));
  }
  std::string Text() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
};

int Failed(const char* routine, int statement) {
  // Callers clear errno beforehand, so zero here means the failing call set none, and EIO stands
  // in.
  const int err = errno ? errno : EIO;
  ErrorProc(routine, err, statement, std::strerror(err));
  return -1;
}

}  // namespace

int HistoryRebuild() {
  Trace("HistoryRebuild");
  HistoryList lists[4];
  WalkTable([&](int file, const std::string& value) { lists[file].Add(value); });
  for (int f = 0; f < 4; ++f) {
    const std::string path = UserFile(kRebuiltFiles[f]);
    errno = 0;
    if (lists[f].created) {
      if (!WriteFileAtomic(path, lists[f].Text())) return Failed("HistoryRebuild", 10 + f);
    } else {
      std::error_code ec;
      fs::remove(path, ec);
    }
  }
  return 0;
}

int HistoryRebuildByFileScan() {
  std::error_code ec;
  for (const char* name : kRebuiltFiles) fs::remove(UserFile(name), ec);
  int result = 0;
  WalkTable([&](int file, const std::string& value) {
    errno = 0;
    // -1 means the value was already there and is no error. After a failure the walk runs on but
    // adds nothing more.
    if (result == 0 && FileDataBaseAdd(UserFile(kRebuiltFiles[file]), value) < -1)
      result = Failed("HistoryRebuildByFileScan", 10 + file);
  });
  return result;
}

}  // namespace vxq

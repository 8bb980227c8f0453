#include "store/compaction.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/state.h"
#include "store/djl_hooks.h"
#include "store/index_file.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

std::string CompactionCaption() {
  return Bilingual("VXQ-NEWS メッセージデータ書き込み中", "Writing Message data");
}

namespace {

void Step(int i, int last) {
  Ui().ProgressStep(last > 0 ? static_cast<double>(i) / last : 1.0);
  Pump().RunPending();
}

// Temporary files left by an atomic write that a crash cut short.
void RemoveStaleTemporaries(const std::string& dir) {
  const std::string prefix = std::string(".") + kIndexFileName + ".";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      fs::remove(it->path(), ec);
  }
}

// The message directory listed once, names found without regard to letter case: a trashed
// entry whose file is already gone (the second compaction of a run) costs no listing.
class MessageFiles {
 public:
  explicit MessageFiles(const std::string& dir) : dir_(dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      names_.emplace(LowerAscii(name), name);
    }
  }
  // The path of the file named `name`, "" when there is none.
  std::string Find(const std::string& name) const {
    auto it = names_.find(LowerAscii(name));
    return it == names_.end() ? std::string() : PathJoin(dir_, it->second);
  }

 private:
  static std::string LowerAscii(std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  }
  std::string dir_;
  std::map<std::string, std::string> names_;
};

int Failed(int statement) {
  const int err = errno ? errno : EIO;
  ErrorProc("CompactStore", err, statement, std::strerror(err));
  return -1;
}

int CompactDjl() {
  const MessageTable& table = Table();
  for (int i = 0; i < table.Count(); ++i) {
    const MessageEntry& e = table[i];
    if (!e.Blank() && IsDeleted(e.Status) && DjlHooks().deleteRequest) DjlHooks().deleteRequest(e);
    Step(i, table.LastIndex());
  }
  return 0;
}

// The emptied trash leaves the table too: the trash view, the count and a revival must not
// see messages whose file and index line are gone.
void DropMarkedEntries() {
  std::vector<MessageEntry>& entries = Table().Entries();
  std::erase_if(entries, [](const MessageEntry& e) { return !e.Blank() && IsDeleted(e.Status); });
  if (entries.empty()) entries.emplace_back();  // an empty table is one blank entry
}

int CompactIndex() {
  const MessageTable& table = Table();
  const std::string index = IndexPath();
  std::error_code ec;
  if (fs::exists(index, ec)) {
    std::string old;
    errno = 0;
    if (!ReadFile(index, old) || !WriteFileAtomic(IndexBackupPath(), old)) return Failed(10);
  }
  std::string data;
  std::vector<const MessageEntry*> marked;
  std::set<long> kept;
  for (int i = 0; i < table.Count(); ++i) {
    const MessageEntry& e = table[i];
    if (!e.Blank()) {
      if (!IsDeleted(e.Status)) {
        data += IndexLine(e);
        data += "\r\n";
        kept.insert(NumberValue(e.Number));
      } else {
        marked.push_back(&e);
      }
    }
    Step(i, table.LastIndex());
  }
  data += table.KeptLines();
  for (const long number : KeptNumbers(table)) kept.insert(number);
  RemoveStaleTemporaries(AppSettings().MsgDir);
  errno = 0;
  if (!WriteFileAtomic(index, data)) return Failed(20);
  // Files go only once the new index no longer names them. A number that a kept entry
  // still uses (a counter that came round in an older index) keeps its file.
  if (marked.empty()) return 0;
  const MessageFiles files(AppSettings().MsgDir);
  for (const MessageEntry* e : marked) {
    if (!ValidMessageNumber(e->Number) || kept.count(NumberValue(e->Number)) != 0) continue;
    if (const std::string path = files.Find(e->Number); !path.empty()) fs::remove(path, ec);
  }
  DropMarkedEntries();
  return 0;
}

}  // namespace

int TrashCount() {
  const bool djl = DjlMode();
  const MessageTable& table = Table();
  int count = 0;
  std::optional<MessageFiles> files;
  if (!djl) files.emplace(AppSettings().MsgDir);
  for (int i = 0; i < table.Count(); ++i) {
    const MessageEntry& e = table[i];
    if (e.Blank() || !IsDeleted(e.Status)) continue;
    if (djl || (ValidMessageNumber(e.Number) && !files->Find(e.Number).empty())) ++count;
  }
  return count;
}

int CompactStore() {
  Trace("CompactStore");
  UserInterface& ui = Ui();
  ui.SetBusyPointer(true);
  ui.ProgressBegin();
  const int result = DjlMode() ? CompactDjl() : CompactIndex();
  ui.ProgressEnd();
  ui.SetBusyPointer(false);
  return result;
}

}  // namespace vxq

#include "exchange/spool.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include "config/profile.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "exchange/upload_form.h"
#include "forward/cmd_ana.h"
#include "store/message_entry.h"
#include "store/store_write.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// Lines of a file held in memory, ending in CR LF, CR or LF, with the offset after each.
class LineReader {
 public:
  explicit LineReader(std::string_view data, size_t pos) : data_(data), pos_(pos) {}
  std::optional<std::string> Next() {
    if (pos_ >= data_.size()) return std::nullopt;
    size_t end = data_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = data_.size();
    std::string line(data_.substr(pos_, end - pos_));
    pos_ = end + 1;
    if (end < data_.size() && data_[end] == '\r' && pos_ < data_.size() && data_[pos_] == '\n')
      ++pos_;
    pos_ = std::min(pos_, data_.size());
    return line;
  }
  size_t Pos() const { return pos_; }

 private:
  std::string_view data_;
  size_t pos_;
};

// What was taken over of a file that could not be rewritten or deleted, so that the next
// attempt in this run skips it: the file's leading bytes already stored.
std::map<std::string, std::string>& TakenOver() {
  static std::map<std::string, std::string> taken;
  return taken;
}

size_t AlreadyTaken(const std::string& path, const std::string& data) {
  auto it = TakenOver().find(path);
  if (it == TakenOver().end()) return 0;
  if (data.compare(0, it->second.size(), it->second) == 0) return it->second.size();
  TakenOver().erase(it);  // another file under the same name
  return 0;
}

// Records that the first `pos` bytes are stored: the file keeps only the rest.
void MarkTaken(const std::string& path, const std::string& data, size_t pos) {
  if (WriteFileAtomic(path, std::string_view(data).substr(pos)))
    TakenOver().erase(path);
  else
    TakenOver()[path] = data.substr(0, pos);
}

void Finish(const std::string& path, const std::string& data) {
  std::error_code ec;
  if (fs::remove(path, ec) || !fs::exists(path, ec))
    TakenOver().erase(path);
  else
    TakenOver()[path] = data;
}

// Unreadable: the file ends inside the block, or its command has too many words.
enum class Block { Stored, BadStart, Unreadable, StoreFailed };

// Reads and stores the block at the reader's position.
Block StoreBlock(LineReader& in) {
  const std::optional<std::string> command = in.Next();
  if (!command || command->empty() ||
      std::toupper(static_cast<unsigned char>((*command)[0])) != 'S')
    return Block::BadStart;
  MessageEntry record;
  if (CmdAna(*command, record) != 0) return Block::Unreadable;  // too many words
  const std::optional<std::string> title = in.Next();
  if (!title) return Block::Unreadable;
  std::string text;
  for (;;) {
    std::optional<std::string> line = in.Next();
    if (!line) return Block::Unreadable;
    if (*line == kEndOfMessage) break;
    text += *line + "\r\n";
  }
  const std::string work = UserFile(kSpoolWorkFile);
  if (!WriteFileAtomic(work, text)) return Block::StoreFailed;
  const bool own = AppSettings().spoolup == -1;
  const bool bulletin = IsBulletin(record.Status);
  const std::string type =
      bulletin ? (own ? kOwnBulletin : kReceivedBulletin) : (own ? kOwnMail : kReceivedMail);
  const std::string from = record.From.empty() ? AppSettings().MyCall : record.From;
  StoreResult stored;
  const int r = own ? FileWrite(work, type, record.To, record.AtBbs, *title, "*", true, &stored)
                    : FileWrite2(work, type, record.To, record.AtBbs, from, *title, record.Bid, "*",
                                 true, &stored);
  // A message that was stored although a later step (a history file) failed counts as taken
  // over: storing it again would make it twice.
  return r == 0 || stored.error.stored ? Block::Stored : Block::StoreFailed;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::path(a).lexically_normal() / "" == fs::path(b).lexically_normal() / "";
}

bool UsableSpoolDirectory(const std::string& dir) {
  // A spool directory that is one of the program's own would have its files taken for
  // messages and deleted; the DJL upload directory would take back what was just written.
  return !SameDirectory(dir, AppState().ProgramDir) && !SameDirectory(dir, AppSettings().MsgDir) &&
         !SameDirectory(dir, AppSettings().UserDirPrefix) &&
         !(DjlMode() && SameDirectory(dir, AppSettings().djlspool));
}

}  // namespace

bool ProcessSpoolFile(const std::string& path) {
  Trace("ProcessSpoolFile");
  UserInterface& ui = Ui();
  ui.SetBusyPointer(true);
  std::string data;
  if (!ReadFile(path, data)) {
    ui.SetBusyPointer(false);
    return false;
  }
  LineReader in(data, AlreadyTaken(path, data));
  bool whole = true;
  while (in.Pos() < data.size()) {
    const Block b = StoreBlock(in);
    if (b == Block::Stored) {
      MarkTaken(path, data, in.Pos());
      continue;
    }
    if (b != Block::BadStart) {
      ui.SetBusyPointer(false);
      return false;  // the file stays, without the blocks stored
    }
    whole = false;
    break;
  }
  Finish(path, data);
  ui.SetBusyPointer(false);
  return whole;
}

std::vector<std::string> SpoolFiles() {
  const std::string dir = AppSettings().spooldir;
  std::vector<std::string> files;
  if (!UsableSpoolDirectory(dir)) return files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Hidden files are left alone, as a directory listing of plain files would: they are
    // files still being written (ours from an atomic rewrite among them).
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || !it->is_regular_file(ec)) continue;
    files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void SpoolTick() {
  Trace("SpoolTick");
  const std::vector<std::string> files = SpoolFiles();
  if (!files.empty()) ProcessSpoolFile(files.front());
}

int SpoolOutAll() {
  Trace("SpoolOutAll");
  int whole = 0;
  for (const std::string& file : SpoolFiles()) whole += ProcessSpoolFile(file) ? 1 : 0;
  return whole;
}

std::string SpoolDirectoryRefusal(const std::string& dir) {
  if (UsableSpoolDirectory(dir)) return "";
  return ToSjis(
      "自動アップロードディレクトリがVXQ-NEWSのカレントディレクトリまたはメッセージ格納"
      "ディレクトリと重複しています。");
}

bool SaveSpoolSettings(const std::string& dir, bool ownPostings) {
  const std::string file = AppState().SettingsPath;
  bool ok = WritePrivateProfileString("Option", "spooldir", dir, file);
  ok = WritePrivateProfileString("Option", "spoolup", ownPostings ? "-1" : "0", file) && ok;
  AppSettings().spooldir = dir;
  AppSettings().spoolup = ownPostings ? -1 : 0;
  return ok;
}

}  // namespace vxq

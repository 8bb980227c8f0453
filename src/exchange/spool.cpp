#include "exchange/spool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "exchange/upload_form.h"
#include "forward/cmd_ana.h"
#include "store/message_counter.h"
#include "store/message_entry.h"
#include "store/message_table.h"
#include "store/store_recovery.h"
#include "store/store_text.h"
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

// Records that the first `pos` bytes are stored: the file keeps only the rest. False when
// it could not be rewritten (this run then skips them by memory).
bool MarkTaken(const std::string& path, const std::string& data, size_t pos) {
  if (WriteFileAtomic(path, std::string_view(data).substr(pos))) {
    TakenOver().erase(path);
    return true;
  }
  TakenOver()[path] = data.substr(0, pos);
  return false;
}

void Finish(const std::string& path, const std::string& data) {
  std::error_code ec;
  if (fs::remove(path, ec) || !fs::exists(path, ec))
    TakenOver().erase(path);
  else
    TakenOver()[path] = data;
}

// The take-over journal: written before a block is stored, removed once the spool file no
// longer holds it. A writer killed in between leaves it behind, and the next one learns
// from it whether the block reached the store (its message is in the index) and so how much
// of the spool file is already taken over: no block is ever stored twice.
struct TakeOver {
  std::string path;       // the spool file
  long number = 0;        // the number the block's message gets
  std::string to, title;  // as the store keeps them
  size_t before = 0;      // leading bytes of the file on disk stored before this block
  size_t block = 0;       // the block's bytes after them
  size_t fileSize = 0;    // the file's size on disk when the journal was written
  std::string bytes;      // the file's first before + block bytes
};

std::string JournalPath() { return PathJoin(AppSettings().MsgDir, kSpoolJournalName); }

bool WriteJournal(const TakeOver& t) {
  std::string text = "VXQ-SPOOL 1 " + std::to_string(t.path.size()) + " " +
                     std::to_string(t.to.size()) + " " + std::to_string(t.title.size()) + " " +
                     std::to_string(t.number) + " " + std::to_string(t.before) + " " +
                     std::to_string(t.block) + " " + std::to_string(t.fileSize) + "\r\n";
  text += t.path + t.to + t.title + t.bytes;
  return WriteFileAtomic(JournalPath(), text);
}

std::optional<TakeOver> ReadJournal(const std::string& text) {
  const size_t eol = text.find("\r\n");
  if (eol == std::string::npos) return std::nullopt;
  unsigned long long pathLen, toLen, titleLen, before, block, fileSize;
  long number;
  char tail;
  if (std::sscanf(text.substr(0, eol).c_str(), "VXQ-SPOOL 1 %llu %llu %llu %ld %llu %llu %llu%c",
                  &pathLen, &toLen, &titleLen, &number, &before, &block, &fileSize, &tail) != 7)
    return std::nullopt;
  const size_t body = eol + 2;
  if (text.size() - body != pathLen + toLen + titleLen + before + block) return std::nullopt;
  TakeOver t;
  t.path = text.substr(body, pathLen);
  t.to = text.substr(body + pathLen, toLen);
  t.title = text.substr(body + pathLen + toLen, titleLen);
  t.bytes = text.substr(body + pathLen + toLen + titleLen);
  t.number = number;
  t.before = before;
  t.block = block;
  t.fileSize = fileSize;
  return t;
}

// The copies of a spool file that a rewrite killed before its rename left (".NAME.XXXXXX"
// beside it). Only while the journal names the file: hidden files of the spool directory are
// otherwise another program's, still being written.
void RemoveRewriteCopies(const std::string& path) {
  const fs::path file(path);
  const std::string name = file.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (TemporaryOf(it->path().filename().string()) == name) fs::remove(it->path(), ec);
}

void RemoveJournal() {
  std::error_code ec;
  fs::remove(JournalPath(), ec);
}

// Where the journal of a block comes from: the file's bytes and how many of them are no
// longer on disk.
struct SpoolPlace {
  const std::string& path;
  const std::string& data;
  size_t onDisk;  // bytes of `data` already cut from the file on disk
};

// Unreadable: the file ends inside the block, or its command has too many words.
enum class Block { Stored, BadStart, Unreadable, StoreFailed };

// Reads and stores the block at the reader's position.
Block StoreBlock(LineReader& in, const SpoolPlace& place) {
  const size_t start = in.Pos();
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
  // In mode "DJLMB" an own message goes to the mailbox, not the index: nothing to look up.
  if (!DjlMode()) {
    TakeOver t{place.path,
               NextMessageNumber(),
               UpperAscii(CleanField(record.To)),
               CleanField(*title, true),
               start - place.onDisk,
               in.Pos() - start,
               place.data.size() - place.onDisk,
               place.data.substr(place.onDisk, in.Pos() - place.onDisk)};
    if (!WriteJournal(t)) return Block::StoreFailed;
  }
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
  size_t onDisk = 0;
  while (in.Pos() < data.size()) {
    const Block b = StoreBlock(in, {path, data, onDisk});
    if (b == Block::Stored) {
      if (MarkTaken(path, data, in.Pos())) onDisk = in.Pos();
      RemoveJournal();
      continue;
    }
    RemoveJournal();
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

void FinishSpoolTakeOver() {
  std::string text;
  if (!ReadFile(JournalPath(), text)) return;
  const std::optional<TakeOver> t = ReadJournal(text);
  if (t) {
    RemoveRewriteCopies(t->path);
    const int i = EntryLookup(t->number);
    const bool stored = i >= 0 && Table()[i].To == t->to && Table()[i].Title == t->title;
    const size_t cut = t->before + (stored ? t->block : 0);
    std::string data;
    // Only a file still as it was: one already rewritten (or replaced) keeps what it holds.
    if (cut > 0 && ReadFile(t->path, data) && data.size() == t->fileSize &&
        data.compare(0, cut, t->bytes, 0, cut) == 0) {
      std::error_code ec;
      if (cut == data.size() ? fs::remove(t->path, ec)
                             : WriteFileAtomic(t->path, std::string_view(data).substr(cut)))
        LogLine("SpoolOut>" +
                Bilingual("取り込み済みのブロックをスプールファイルから除きました: ",
                          "Took the blocks already stored out of the spool file: ") +
                t->path);
    }
  }
  RemoveJournal();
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

WriteResult SaveSpoolSettings(const std::string& dir, bool ownPostings) {
  WriteResult written =
      WriteSettings({{Key::spooldir, dir}, {Key::spoolup, ownPostings ? "-1" : "0"}});
  if (!written) return written;
  AppSettings().spooldir = dir;
  AppSettings().spoolup = ownPostings ? -1 : 0;
  return written;
}

}  // namespace vxq

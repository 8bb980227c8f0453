/*
 * Fills the shared message table from the index file, or through the DJL hook in that mode. The
 * file load reads the whole index into memory, cuts it at its line ends and hands each line with a
 * valid message number to MessageCut, which fills the next slot. Non-empty lines that get no slot
 * go into the table's kept text instead. The index, and if need be its directory, is created
 * before the read, and a failure there ends the program.
 */
#include "store/index_load.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "store/djl_hooks.h"
#include "store/index_file.h"
#include "store/line_file.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

std::string IndexWarnText() {
  return Bilingual("メッセージ数が規定値を超えました\r\n古いメッセージを削除してください",
                   "The number of messages exceeded a predetermined value.\r\nPlease delete old "
                   "massege.");
}

std::string IndexFullText() {
  return Bilingual(
      "これ以上メッセージを記録することができません\r\n"
      "古いメッセージを削除して再起動してください",
      "これ以上メッセージを記録することができません\r\n"
      "The message can't be recorded any further.Please reactive after deleting an old "
      "message.");
}

std::string MissingDirectoryText(const std::string& dir) {
  return Bilingual("メッセージを格納するディレクトリ ",
                   "There are no Directory of store message.") +
         '"' + dir + '"' +
         Bilingual(" がありません\r\nディレクトリを作成しますか？", "\r\nAre you make directory?");
}

std::string MakeDirectoryFailedText(const std::string& path) {
  return Bilingual("ディレクトリ ", "Can't make diretroty ") + '"' + path + '"' +
         Bilingual(" が作成できません", "");
}

bool MakeDirectory(const std::string& path) {
  Trace("MakeDirectory");
  Ui().SetBusyPointer(true);
  fs::path cur;
  bool ok = !path.empty();
  // Builds the path up level by level: "/a/b" gives "/", "/a" and "/a/b". The root is skipped, and
  // so is the empty part that a trailing slash yields.
  for (const fs::path& part : fs::path(path)) {
    if (!ok) break;
    cur /= part;
    if (part.empty() || part == cur.root_path() || part == cur.root_directory()) continue;
    std::error_code ec;
    if (fs::is_directory(cur, ec)) continue;
    fs::create_directory(cur, ec);
    ok = !ec || fs::is_directory(cur);
  }
  if (!ok) {
    const std::string shown = path.empty() || path.back() == '/' ? path : path + "/";
    Ui().MessageBox(MakeDirectoryFailedText(shown), BoxIcon::Exclamation, kBoxTitle);
  }
  Ui().SetBusyPointer(false);
  return ok;
}

namespace {

[[noreturn]] void LoadFailed(int statement, int err) {
  ErrorProc("FileCSVLoad", err, statement, std::strerror(err));
  Ui().SetBusyPointer(false);
  Ui().EndProgram(1);
  std::abort();  // EndProgram does not come back
}

// Makes sure "FILE.IDX" exists, asking to create a missing message directory.
void EnsureIndexFile() {
  const std::string path = IndexPath();
  std::error_code ec;
  if (fs::exists(path, ec) || CreateEmptyFile(path)) return;
  // Taken before the directory test, which may change errno.
  const int err = errno;
  if (fs::is_directory(AppSettings().MsgDir, ec)) LoadFailed(20, err);
  // A refusal or a failure ends the program in here, so the second try below runs with the
  // directory in place.
  EnsureMessageDirectory();
  if (!CreateEmptyFile(path)) LoadFailed(30, errno);
}

// The lines past the load limit, as they stand, ending in a line end.
void KeepRest(const std::string& data, size_t from, MessageTable& table) {
  // `from` can be one past the end when the last line has no line end, and substr throws on such a
  // position; the min turns that into an empty rest.
  const std::string rest = data.substr(std::min(from, data.size()));
  if (rest.find_first_not_of("\r\n") == std::string::npos) return;
  std::string& kept = table.KeptLines();
  kept += rest;
  if (kept.back() != '\n' && kept.back() != '\r') kept += "\r\n";
}

// A line whose number field is no message number is never opened, deleted or listed: it
// stays in the index as it is, and the log says so once, when it is met.
void KeepForeignLine(const std::string& data, std::string_view line, size_t next,
                     MessageTable& table) {
  // `line` must be a view into `data` itself, since its offset comes from the pointer difference.
  const size_t from = static_cast<size_t>(line.data() - data.data());
  table.KeptLines().append(data, from, std::min(next, data.size()) - from);
  if (table.KeptLines().back() != '\n' && table.KeptLines().back() != '\r')
    table.KeptLines() += "\r\n";
  LogLine(
      "FileCSVLoad>" +
      Bilingual("メッセージ番号のない行を残しました: ", "Kept a line without a message number: ") +
      std::string(line.substr(0, 80)));
}

}  // namespace

void EnsureMessageDirectory() {
  std::error_code ec;
  if (fs::is_directory(AppSettings().MsgDir, ec)) return;
  if (!Ui().Ask(MissingDirectoryText(AppSettings().MsgDir), BoxIcon::Exclamation, kBoxTitle) ||
      !MakeDirectory(AppSettings().MsgDir)) {
    Ui().SetBusyPointer(false);
    Ui().EndProgram(1);
  }
}

void FileCSVLoad(bool showProgress) {
  Trace("FileCSVLoad");
  UserInterface& ui = Ui();
  ui.SetBusyPointer(true);
  MessageTable& table = Table();
  table.Clear();
  if (showProgress) ui.ProgressBegin();
  EnsureIndexFile();
  std::string data;
  if (!ReadFile(IndexPath(), data)) LoadFailed(40, errno ? errno : EIO);
  const double total = static_cast<double>(data.size());
  size_t read = 0;
  int n = 0;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = start;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
    const std::string_view line(data.data() + start, end - start);
    // Steps over the line end, counting CR LF as one: with "12", CR, LF, `end` is 2 and `start`
    // goes to 3, then 4. A last line without an end puts `start` one past the data, which stops
    // the loop.
    start = end + 1;
    if (end + 1 < data.size() && data[end] == '\r' && data[end + 1] == '\n') ++start;
    if (line.empty()) continue;
    const std::string_view number = line.substr(0, line.find('\t'));
    if (!ValidMessageNumber(number)) {
      KeepForeignLine(data, line, start, table);
      continue;
    }
    // `n` is the next slot: 0 is the blank one that Clear left, and from 1 on an entry is added
    // first. An index without a valid line keeps its blank slot.
    if (n >= table.Count()) table.Append(MessageEntry{});
    read += line.size();
    if (showProgress) ui.ProgressStep(read / total);
    Pump().RunPending();
    MessageCut(std::string(line), table[n]);
    ++n;
    // Tested for equality, so the warning shows once, at entry 2000, and the load goes on.
    if (n == kIndexWarnCount) ui.MessageBox(IndexWarnText(), BoxIcon::Exclamation, kBoxTitle);
    if (n == kIndexMaxCount) {
      ui.MessageBox(IndexFullText(), BoxIcon::Exclamation, kBoxTitle);
      // The rest is kept without a look at its number fields, so lines with and without a message
      // number go in together; KeptNumbers tells them apart later.
      KeepRest(data, start, table);
      break;
    }
  }
  if (showProgress) ui.ProgressEnd();
  ui.SetBusyPointer(false);
  AppState().IndexLoaded = true;
}

void IndexLoad(bool showProgress) {
  if (DjlMode()) {
    Table().Clear();
    // Without a hook the table stays one blank slot and still counts as loaded, so
    // EnsureIndexLoaded does not try again.
    if (DjlHooks().loadMailbox) DjlHooks().loadMailbox(showProgress);
    AppState().IndexLoaded = true;
    return;
  }
  FileCSVLoad(showProgress);
}

void EnsureIndexLoaded() {
  if (!AppState().IndexLoaded) IndexLoad(false);
}

}  // namespace vxq

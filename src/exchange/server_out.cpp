/*
 * Copies a message to each output file whose table entry matches it. ServerOut reads the table
 * anew at each call, so edits apply from the next message. It builds the upload block at the first
 * match and appends it for every matching entry. A failed read or write ends the work through
 * OutputFailed, which also drops the line in use.
 */
#include "exchange/server_out.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "autopilot/connect.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/wildcard.h"
#include "exchange/archive_table.h"
#include "exchange/upload_form.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

std::string ServerTableFaultText() {
  return Bilingual("SERVER.VXQの記述に問題があります", "Missing SERVER.VXQ");
}

std::string ServerOutFailedText() {
  return ToSjis(
      "アーカイバ出力できません\r\nリスト文字化けが原因と推測されます。\r\n通信を強制終了します");
}

namespace {

// `statement` tells the failed step in the report and the log: 10 for reading the table, 20 for
// the message text, 30 for writing an output file.
void OutputFailed(int statement, int err) {
  // A read can fail without setting errno, and error 0 would be described as success.
  if (err == 0) err = EIO;
  ErrorProc("ServerOut", err, statement, std::strerror(err));
  Ui().MessageBox(ServerOutFailedText(), BoxIcon::Exclamation, kBoxTitle);
  LogErrorLine("ServerOut", err, statement);
  DisconnectLineInUse();
  ComStatusOff();
}

// An output file named in the table is found without regard to letter case in its folder.
std::string OutputPath(const std::string& file) {
  const fs::path p(file);
  // A bare name such as "OUT.TXT" has no parent path and is looked up in the current directory.
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
  return FindNoCase(dir, p.filename().string());
}

}  // namespace

void ServerOut(long number, const std::string& type, const std::string& to,
               const std::string& atBbs, const std::string& from, const std::string& title,
               const std::string& bid) {
  Trace("ServerOut");
  // Only the exact value "OFF" turns the output off; an empty or other value leaves it on.
  if (AppSettings().ServerEnable == "OFF") return;
  const std::string tablePath = UserFile(kServerFileName);
  std::error_code ec;
  if (!fs::exists(tablePath, ec)) return;
  std::string tableText;
  errno = 0;
  if (!ReadFile(tablePath, tableText)) return OutputFailed(10, errno);
  std::string block;  // built once, on the first match
  for (const ArchiveEntry& e : ParseArchiveTable(tableText)) {
    // Entries are handled in file order, so those before a faulty one have already been served
    // when the work stops here.
    if (!e.Complete()) {
      Ui().MessageBox(ServerTableFaultText(), BoxIcon::Exclamation, kBoxTitle);
      return;
    }
    if (!WildMatch(to, e.toPattern) || !WildMatch(atBbs, e.atBbsPattern) ||
        !WildMatch(from, e.fromPattern))
      continue;
    // A built block is never empty, since it holds at least its line ends, so the message file is
    // read once at most.
    if (block.empty()) {
      std::string text;
      errno = 0;
      if (!ReadFile(MessageFilePath(std::to_string(number)), text)) return OutputFailed(20, errno);
      block = UploadCommand(type, to, atBbs, from, bid) + "\r\n" + title + "\r\n";
      for (const std::string& line : SplitLines(text)) block += line + "\r\n";
      block += std::string(kEndOfMessage) + "\r\n";
    }
    if (int err = AppendBlock(OutputPath(e.outputFile), block); err != 0)
      return OutputFailed(30, err);
  }
}

}  // namespace vxq

/*
 * Turns the raw bytes of "MAIL.MB" into message list entries and replaces the message table with
 * them. LoadDjlMailbox reads the whole file, and ReadDjlIndex cuts it into records that pass
 * through ParseDjlRecord and DjlEntry. DjlMessagePath depends on the flag ReadDjlConfig stores in
 * the settings, so the configuration has to be read before a path is asked for.
 */
#include "exchange/djl_mailbox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

std::string DjlConfigFailedText() {
  return ToSjis(
      "DJL-MB設定ファイルの読み込みに失敗しました。\r\nリスト文字化けが原因と推測されます。"
      "\r\n通信を強制終了します");
}

std::string DjlIndexMissingFact() {
  return ToSjis("DJL-MBのMAIL.MBがないか、現在MAIL.MBをアクセスできる状況ではありません。");
}

std::string DjlIndexMissingText() {
  return DjlIndexMissingFact() + ToSjis("MAIL.MBのディレクトリを設定していない場合は設定しますか?");
}

std::string DjlDirectoryMissingText() {
  return ToSjis("DJL-MBのメッセージを格納するディレクトリがありません");
}

std::string DjlIndexFullText() { return ToSjis("これ以上メッセージを読み込むことができません"); }

namespace {

// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended; bytes 0x34 0x12
// give 0x1234. There is no bounds check here: the caller has to have checked the record's size.
unsigned Word(std::string_view record, size_t offset) {
  return static_cast<unsigned char>(record[offset]) |
         static_cast<unsigned>(static_cast<unsigned char>(record[offset + 1])) << 8;
}

// The text of a field: up to its NUL or the end of its place, never beyond.
std::string Text(std::string_view record, DjlField f) {
  std::string text = NulCut(record.substr(f.offset, f.length));
  // A field filled to its end may have cut a double-byte character in two.
  size_t i = 0;
  while (i < text.size()) i += IsKanjiLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
  // A lead byte in the last place moves `i` two on, past the end: in a full 7-byte field with a
  // lead byte at index 6, `i` ends at 8.
  if (i > text.size()) text.pop_back();
  return CleanField(text);
}

}  // namespace

std::optional<DjlRecord> ParseDjlRecord(std::string_view bytes) {
  // This check makes the fixed offsets below valid; the last field ends at 146 + 13 = 159.
  if (bytes.size() != kDjlRecordSize) return std::nullopt;
  DjlRecord r;
  r.number = Word(bytes, kDjlNumberOffset);
  r.size = Word(bytes, kDjlSizeOffset);
  r.type = bytes[kDjlTypeOffset];
  r.status = static_cast<uint8_t>(bytes[kDjlStatusOffset]);
  r.to = Text(bytes, kDjlTo);
  r.from = Text(bytes, kDjlFrom);
  r.atBbs = Text(bytes, kDjlAtBbs);
  r.date = Text(bytes, kDjlDate);
  r.time = Text(bytes, kDjlTime);
  r.title = Text(bytes, kDjlTitle);
  r.bid = Text(bytes, kDjlBid);
  return r;
}

MessageEntry DjlEntry(const DjlRecord& r) {
  MessageEntry e;
  e.Number = std::to_string(r.number);
  e.Kind = "TXT";
  e.Mode = "NON";
  e.Status = CleanField(std::string_view(&r.type, 1)) + "F";
  e.Size = std::to_string(r.size);
  e.To = r.to;
  e.AtBbs = r.atBbs;
  e.From = r.from;
  e.Date = r.date;
  e.Time = r.time;
  e.Title = r.title;
  e.Bid = r.bid;
  return e;
}

DjlListing ReadDjlIndex(std::string_view data, const std::function<void(double)>& step) {
  // Only whole records count: a part record at the end (DJL still writing) is left alone.
  const size_t count = data.size() / kDjlRecordSize;
  DjlListing listing;
  int read = 0;
  // `k` counts from 1, so 5 records are read as 5, 4, 3, 2. With 0 or 1 records the loop never
  // runs, which also keeps the division by `count - 1` from meeting zero.
  for (size_t k = count; k >= 2; --k) {
    const auto record = ParseDjlRecord(data.substr((k - 1) * kDjlRecordSize, kDjlRecordSize));
    ++read;
    if (record && !record->Deleted() && record->number != 0)
      listing.entries.push_back(DjlEntry(*record));
    if (step) step(static_cast<double>(read) / static_cast<double>(count - 1));
    // `read` also counts the deleted and zero-numbered records, so `full` can come with fewer
    // entries than the limit.
    if (read == kDjlMaxRecords) {
      listing.full = true;
      break;
    }
  }
  // The entries were gathered newest first.
  std::reverse(listing.entries.begin(), listing.entries.end());
  return listing;
}

std::optional<bool> DjlSubdirectoryFlag(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(text);
  int markers = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // `markers` goes up only on a marker line, and the first one is passed over.
    if (lines[i] != "*** EOF" || ++markers < 2) continue;
    // A second marker at index 20 needs index 33, so at least 34 lines.
    if (i + 13 >= lines.size()) return std::nullopt;
    const std::string& line = lines[i + 13];
    return !line.empty() && (line[0] == 'Y' || line[0] == 'y');
  }
  return std::nullopt;
}

void ReadDjlConfig() {
  Trace("ReadDjlConfig");
  std::string text;
  // Cleared so that a failed read that sets no errno is not reported with an older error; ENOENT
  // stands in then.
  errno = 0;
  int err = 0, statement = 0;
  std::optional<bool> flag;
  if (!ReadFile(FindNoCase(AppSettings().djldir, kDjlConfigName), text)) {
    err = errno ? errno : ENOENT;
    statement = 10;
  } else if (!(flag = DjlSubdirectoryFlag(text))) {
    err = ENODATA;
    statement = 20;
  }
  // Tests whether a flag was found, not its value: a "N" gives false and is still stored.
  if (flag) {
    AppSettings().DjlSubdirectory = *flag;
    return;
  }
  ErrorProc("DJL-MB", err, statement,
            statement == 20 ? "Input past end of file" : std::strerror(err));
  Ui().MessageBox(DjlConfigFailedText(), BoxIcon::Exclamation, kBoxTitle);
  LogErrorLine("DJL-MB", err, statement);
}

void LoadDjlMailbox(bool showProgress) {
  Trace("LoadDjlMailbox");
  UserInterface& ui = Ui();
  ui.SetBusyPointer(true);
  std::string data;
  if (!ReadFile(FindNoCase(AppSettings().djldir, kDjlIndexName), data)) {
    // Kept at once, because the user interface call that follows may change errno.
    const int reason = errno;
    ui.SetBusyPointer(false);
    // There but not readable (a folder of that name, no permission, too large): the setup,
    // then the end.
    if (reason != ENOENT && reason != ENOTDIR) {
      ui.Beep();
      ui.MessageBox(DjlDirectoryMissingText(), BoxIcon::Exclamation, kBoxTitle);
      LoadSettings(true);
      ui.EndProgram(1);
    }
    if (ui.Ask(DjlIndexMissingText(), BoxIcon::Question, kBoxTitle)) {
      LoadSettings(true);
      ui.EndProgram(1);
    }
    // Without the progress display a No only returns, and the message table keeps its old entries.
    if (showProgress) ui.EndProgram(1);
    return;
  }
  if (showProgress) ui.ProgressBegin();
  // Pending work runs between records. The new list is built apart and the table is cleared only
  // after the reading, so that work still finds the old entries.
  const DjlListing listing = ReadDjlIndex(data, [&](double fraction) {
    if (showProgress) ui.ProgressStep(fraction);
    Pump().RunPending();
  });
  if (listing.full) ui.MessageBox(DjlIndexFullText(), BoxIcon::Exclamation, kBoxTitle);
  MessageTable& table = Table();
  table.Clear();
  if (!listing.entries.empty()) table.Entries() = listing.entries;
  if (showProgress) ui.ProgressEnd();
  ui.SetBusyPointer(false);
}

std::string DjlMessagePath(const std::string& number) {
  const long n = NumberValue(number);
  const std::string name = std::to_string(n);
  if (!AppSettings().DjlSubdirectory) return FindNoCase(AppSettings().djldir, name);
  // Number 1234 leads to "MAIL4" and in it "1234"; the folder is looked up first, then the name
  // inside the result.
  return FindNoCase(FindNoCase(AppSettings().djldir, "MAIL" + std::to_string(n % 10)), name);
}

}  // namespace vxq

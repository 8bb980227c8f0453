/*
 * Takes a message into the store, either the user's own or a received one. Both entry points clean
 * the fields, refuse unknown codes, get a number, build the content in memory and pass it to
 * Store, which writes file, index, table and counter in that order. The server hook and the
 * history files follow only then, so a failure in the history files leaves the message in place
 * and is reported with `stored` set. In mode "DJLMB" FileWrite gives the text to the upload hook
 * instead of Store. The statement number in an error tells which step failed.
 */
#include "store/store_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/state.h"
#include "store/age_delete.h"
#include "store/archive_hooks.h"
#include "store/djl_hooks.h"
#include "store/history_files.h"
#include "store/index_file.h"
#include "store/index_load.h"
#include "store/message_counter.h"
#include "store/message_header.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// An err of 0 becomes EIO, so a failed step never carries the error number of success. The return
// is -1 for the caller to pass on.
int Fail(StoreResult& result, int statement, int err, bool stored = false) {
  if (err == 0) err = EIO;
  result.error = {err, statement, std::strerror(err), stored};
  return -1;
}

int Full(StoreResult& result) {
  result.error = {ENOSPC, 8, StoreFullText(), false};
  return -1;
}

// A code the store does not know ("B$K" from outside, "../x") is never stored.
int UnknownCode(StoreResult& result, const std::string& code) {
  result.error = {EINVAL, 9, "unknown type and status code '" + code + "'", false};
  return -1;
}

// Outside text made fit for an index field; To, @BBS and sender also in upper case.
struct Fields {
  std::string code, to, atBbs, from, title, bid;
};

Fields Clean(const std::string& code, const std::string& to, const std::string& atBbs,
             const std::string& from, const std::string& title, const std::string& bid) {
  // The values follow the declaration order of Fields; as all are strings, a swapped pair would
  // still compile.
  return {CleanField(code),
          UpperAscii(CleanField(to)),
          UpperAscii(CleanField(atBbs)),
          UpperAscii(CleanField(from)),
          CleanField(title, true),
          CleanField(bid)};
}

// The result must fit 15 characters plus the NUL, as strftime leaves the buffer unspecified
// otherwise; the two formats used give 6 each.
std::string Stamp(const std::tm& tm, const char* format) {
  char buf[16];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

// Writes the message file whole, then the index line, then the table entry, then the counter:
// a message is indexed only once its file is complete, and once it is indexed its number is
// never handed out again, whatever fails after. A new version of message `replaces` (a
// re-edit) marks the old one deleted in the same index write.
int Store(StoreResult& result, long number, const std::string& content, const Fields& f,
          const std::tm& tm, long replaces = 0) {
  const std::string name = std::to_string(number);
  const std::string path = PathJoin(AppSettings().MsgDir, name);
  // Cleared so that Fail does not report a stale error from before this write.
  errno = 0;
  if (!WriteFileAtomic(path, content)) return Fail(result, 20, errno);
  MessageEntry e;
  e.Number = name;
  e.Kind = "TXT";
  e.Mode = "NON";
  e.Status = f.code;
  e.Size = std::to_string(content.size());
  e.To = f.to;
  e.AtBbs = f.atBbs;
  e.From = f.from;
  e.Date = Stamp(tm, "%y%m%d");
  e.Time = Stamp(tm, "%H%M%S");
  e.Bid = f.bid;
  e.Title = f.title;
  const std::string line = IndexLine(e);
  if (int err = replaces > 0 ? IndexReplace(replaces, line) : IndexAppend(line); err != 0) {
    std::error_code ec;
    // Without an index line the new file would be an orphan, so it goes again; table and counter
    // are still untouched here.
    fs::remove(path, ec);
    return Fail(result, 30, err);
  }
  if (const int old = replaces > 0 ? EntryLookup(replaces) : -1; old >= 0)
    MarkDeleted(Table()[old]);
  Table().Append(std::move(e));
  AdvanceMessageCounter(number);
  result.number = number;
  return 0;
}

// Only a result below -1 is a failure. `stored` is set because callers reach this step after the
// message itself has gone through.
int Add(StoreResult& result, const char* file, const std::string& value) {
  errno = 0;
  return FileDataBaseAdd(UserFile(file), value) < -1 ? Fail(result, 50, errno, true) : 0;
}

}  // namespace

bool StoreFull() { return StoreRoom() == 0; }

int StoreRoom() {
  std::string data;
  // An index that cannot be read, as before the first message, counts as empty.
  if (!ReadFile(IndexPath(), data)) return kIndexMaxCount;
  int count = 0;
  for (size_t start = 0; start < data.size();) {
    size_t end = std::min(data.find_first_of("\r\n", start), data.size());
    const std::string_view line(data.data() + start, end - start);
    // A line counts by the number before its first tab, whatever its status. With CR LF endings
    // the empty piece between CR and LF holds no valid number and adds nothing. Returning at the
    // limit keeps the result from going below 0.
    if (ValidMessageNumber(line.substr(0, line.find('\t'))) && ++count >= kIndexMaxCount) return 0;
    start = end + 1;
  }
  return kIndexMaxCount - count;
}

std::string StoreFullText() {
  const std::string limit = std::to_string(kIndexMaxCount);
  return Bilingual("メッセージが上限の ", "the store holds ") + limit +
         Bilingual(" 件に達しているため記録できません（古いメッセージを削除してください）",
                   " messages, the most its index load reads: delete old messages first");
}

int FileWrite(const std::string& textPath, const std::string& code, const std::string& to,
              const std::string& atBbs, const std::string& title, const std::string& /*mark*/,
              bool signature, StoreResult* asked, long replaces) {
  Trace("FileWrite");
  StoreResult own;
  StoreResult& result = asked ? *asked : own;
  result = {};
  Fields f = Clean(code, to, atBbs, AppSettings().MyCall, title, "");
  if (!KnownStatusCode(f.code)) return UnknownCode(result, f.code);
  if (!DjlMode() && StoreFull()) return Full(result);
  // One time serves both the header and the index entry, so they cannot differ.
  const std::tm tm = LocalTime(Clk());
  const long number = NextMessageNumber();
  if (number < 0) return Fail(result, 10, ENOSPC);
  // Number 123 with the call N0CALL gives "123_N0CALL", so this has to wait for the number.
  if (HasBid(f.code)) f.bid = std::to_string(number) + "_" + AppSettings().MyCall;
  if (DjlMode()) {
    if (!DjlHooks().upload) return Fail(result, 40, ENOSYS);
    if (DjlHooks().upload({textPath, f.code, f.to, f.atBbs, f.title, f.bid, signature}) != 0)
      return Fail(result, 40, errno);
    AdvanceMessageCounter(number);
  } else {
    std::string content = OwnMessageHeader(tm, number, f.to, f.atBbs, f.title);
    std::string text;
    errno = 0;
    if (!ReadFile(textPath, text)) return Fail(result, 11, errno);
    std::vector<std::string> lines = SplitLines(text);
    // A blank line ends the header, unless the first line of the text holds "In-reply-to:", which
    // then continues the header.
    if (lines.empty() || lines[0].find("In-reply-to:") == std::string::npos) content += "\r\n";
    for (const std::string& line : lines) content += line + "\r\n";
    const std::string signatureFile = UserFile("SIGNATUR.TXT");
    std::error_code ec;
    // A missing signature file is skipped, but one that cannot be read ends the call before
    // anything is stored.
    if (signature && fs::exists(signatureFile, ec) && !AppendLinesOf(signatureFile, content))
      return Fail(result, 12, errno);
    if (int r = Store(result, number, content, f, tm, replaces); r != 0) return r;
    if (ServerOutHook()) ServerOutHook()(number, f.code, f.to, f.atBbs, f.from, f.title, f.bid);
  }
  // Every add runs even when an earlier one failed: or-ing 0 and -1 gives 0 or -1, and `result`
  // keeps the last error.
  int r = 0;
  if (HasBid(f.code)) r |= Add(result, kBidFile, Trim(f.bid));
  if (IsMail(f.code)) {
    r |= Add(result, kAddrFile, JoinedAddress(f.to, f.atBbs));
  } else {
    r |= Add(result, kToFieldFile, Trim(f.to));
    r |= Add(result, kAtBbsFile, Trim(f.atBbs));
  }
  return r;
}

int FileWrite2(const std::string& textPath, const std::string& code, const std::string& to,
               const std::string& atBbs, const std::string& from, const std::string& title,
               const std::string& bid, const std::string& /*mark*/, bool /*signature*/,
               StoreResult* asked) {
  Trace("FileWrite2");
  StoreResult own;
  StoreResult& result = asked ? *asked : own;
  result = {};
  const Fields f = Clean(code, to, atBbs, from, title, bid);
  if (!KnownStatusCode(f.code)) return UnknownCode(result, f.code);
  if (StoreFull()) return Full(result);
  const std::tm tm = LocalTime(Clk());
  const long number = NextMessageNumber();
  if (number < 0) return Fail(result, 10, ENOSPC);
  std::string content;
  errno = 0;
  // The text goes in without a header or signature of our own; a read failure here leaves the
  // store unchanged.
  if (!AppendLinesOf(textPath, content)) return Fail(result, 11, errno);
  if (int r = Store(result, number, content, f, tm); r != 0) return r;
  // The BID right after the index line: a BBS that offers the message again is refused. A
  // kill in between is mended by the next writer's start (RecordIndexedBids).
  int r = Trim(f.bid).empty() ? 0 : Add(result, kBidFile, Trim(f.bid));
  // The hook gets kReceivedBulletin whatever code the message was stored under.
  if (ServerOutHook())
    ServerOutHook()(number, kReceivedBulletin, f.to, f.atBbs, f.from, f.title, f.bid);
  if (IsMail(f.code)) {
    r |= Add(result, kAddrFile, Trim(f.to) + " @ " + Trim(f.atBbs));
  } else {
    r |= Add(result, kToFieldFile, Trim(f.to));
    r |= Add(result, kAtBbsFile, Trim(f.atBbs));
    r |= Add(result, kCallFile, Trim(f.from));
  }
  return r;
}

}  // namespace vxq

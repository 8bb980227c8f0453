#include "compose/compose_flow.h"

#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "store/bbs_header.h"
#include "store/history_files.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

namespace {

std::vector<std::string> HistoryLines(const char* name) {
  std::string data;
  if (!ReadFile(UserFile(name), data)) return {};
  return SplitLines(data);
}

// Every flow starts with an empty body file.
void EmptySendFile() { WriteFileAtomic(UserFile("SEND.TXT"), ""); }

// Clears the re-edit flag, so a flow that wants it must set it after this call. Mail gets only the
// address history; a bulletin gets separate lists for the To and @BBS boxes.
void BeginFlow(EditorDraft& d, const std::string& type, bool mail) {
  AppState().ComposeType = type;
  AppState().ReEdit = false;
  EmptySendFile();
  d.mail = mail;
  if (mail) {
    d.toList = HistoryLines(kAddrFile);
  } else {
    d.toList = HistoryLines(kToFieldFile);
    d.atBbsList = HistoryLines(kAtBbsFile);
  }
}

// When `c` is absent, find gives npos and substr returns the whole text.
std::string UpToFirst(const std::string& text, char c) { return text.substr(0, text.find(c)); }

bool StartsWith(const std::string& line, const char* prefix) {
  return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::vector<std::string> MessageLines(const MessageEntry& entry) {
  std::string data;
  if (!ReadFile(MessageFilePath(entry.Number), data)) return {};
  // A message stored as FBB showed it: its header block, read count and end line are FBB's,
  // not the writer's, and are not quoted. The empty line first makes all of it the body.
  if (FindBbsHeader(data)) {
    std::vector<std::string> lines{""};
    for (std::string& line : SplitLines(BbsText(data))) lines.push_back(std::move(line));
    return lines;
  }
  return SplitLines(data);
}

// What the header scan of a reply finds in a message file.
struct ReplyScan {
  std::optional<std::string> from;      // value of a "From: " line
  std::optional<std::string> fromLine;  // the whole "From: " line
  std::optional<std::string> subject;   // any "Subject: " line, header or body
  std::optional<std::string> bodySubject;
  std::optional<std::string> date;
  std::optional<std::string> messageId;
  std::string quote;
};

// Gathers header values and the quote in one pass. Lines are quoted from the start, and the first
// empty line throws that away, so a file without an empty line is quoted whole. Later empty lines
// are quoted as the mark alone. Header names are matched in the body too, and the last match wins.
ReplyScan ScanForReply(const std::vector<std::string>& lines, const std::string& mark) {
  ReplyScan s;
  bool body = false;
  for (const std::string& line : lines) {
    if (!body && line.empty()) {
      body = true;  // the header is not quoted
      s.quote.clear();
      continue;
    }
    if (StartsWith(line, "From: ")) {
      s.from = line.substr(6);
      s.fromLine = line;
    } else if (StartsWith(line, "Subject: ")) {
      s.subject = line.substr(9);
      // Kept apart from `subject` because a mail reply takes only a subject found in the body,
      // while a follow-up accepts either.
      if (body) s.bodySubject = s.subject;
    } else if (StartsWith(line, "Date: ")) {
      s.date = line.substr(6);
    } else if (StartsWith(line, "Message-ID: ")) {
      s.messageId = line.substr(12);
    }
    s.quote += mark + line + "\r\n";
  }
  return s;
}

const MessageEntry* EntryOf(long number) {
  const int index = EntryLookup(number);
  return index < 0 ? nullptr : &Table()[index];
}

// A reply flow on a number that has no entry ends at once; the compose buttons come back.
std::optional<EditorDraft> NoEntry() {
  ToolBarEnable();
  return std::nullopt;
}

// The common start of both replies: the quote mark back to ">", the compose buttons off, the
// editor's lists, the quote mark dialog and the scan of the message. Null when the number
// has no entry or the quote mark dialog was cancelled (the compose buttons come back then).
const MessageEntry* BeginReply(long number, bool mail, const QuoteMarkChooser& chooseMark,
                               EditorDraft& d, ReplyScan& s) {
  AppState().QuoteMark = ">";
  ToolBarDisable();
  const MessageEntry* entry = EntryOf(number);
  if (!entry) {
    NoEntry();
    return nullptr;
  }
  if (chooseMark && !chooseMark(QuoteMarkChoices(entry->From))) {
    ToolBarEnable();
    return nullptr;
  }
  BeginFlow(d, mail ? "P" : "B", mail);
  s = ScanForReply(MessageLines(*entry), AppState().QuoteMark);
  return entry;
}

}  // namespace

QuoteChoices QuoteMarkChoices(const std::string& from) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < from.size(); ++i)
    if (static_cast<unsigned char>(from[i]) <= '9') last = i;
  const std::string suffix = last == std::string::npos ? from : from.substr(last + 1);
  return {">", from + ">", suffix + ">", Bilingual("引用符なし", "No quote mark")};
}

EditorDraft NewBulletin() {
  Trace("NewBulletin");
  EditorDraft d;
  BeginFlow(d, "B", false);
  d.caption = Bilingual("掲示板書き込み", "Bulletin Write");
  return d;
}

EditorDraft NewMail() {
  Trace("NewMail");
  EditorDraft d;
  BeginFlow(d, "P", true);
  d.caption = Bilingual("電子メール書き込み", "Mail Write");
  return d;
}

std::optional<EditorDraft> FollowUp(long number, const QuoteMarkChooser& chooseMark) {
  Trace("FollowUp");
  EditorDraft d;
  ReplyScan s;
  const MessageEntry* entry = BeginReply(number, false, chooseMark, d, s);
  if (!entry) return std::nullopt;
  const std::string subject = s.subject ? *s.subject : UpToFirst(entry->Title, '\r');
  if (s.from && s.date && s.messageId) {
    d.text = "In-reply-to: " + UpToFirst(*s.from, '.') + " 's message" + " of " + *s.date +
             "\r\nReferences: " + *s.messageId + " \r\n\r\n";
  }
  d.text += s.quote;
  d.to = entry->To;
  d.atBbs = entry->AtBbs;
  d.title = ReplySubject(subject);
  d.caption = Bilingual("掲示板返信書き込み", "Follow Up");
  return d;
}

std::optional<EditorDraft> MailReply(long number, const QuoteMarkChooser& chooseMark) {
  Trace("MailReply");
  EditorDraft d;
  ReplyScan s;
  const MessageEntry* entry = BeginReply(number, true, chooseMark, d, s);
  if (!entry) return std::nullopt;
  const std::string subject = s.bodySubject ? *s.bodySubject : UpToFirst(entry->Title, '\r');
  std::string address;
  if (s.fromLine && s.fromLine->size() > 6) address = UpToFirst(s.fromLine->substr(6), ' ');
  if (address.empty()) address = entry->From;
  const std::string cut = UpToFirst(address, '.');
  d.text = "In-reply-to: " + cut + " 's message";
  if (s.date) {
    d.text += " of " + *s.date + "\r\n";
    if (s.messageId) d.text += "References: " + *s.messageId + "\r\n\r\n";
  } else {
    d.text += "\r\n";
    if (s.messageId) d.text += "References: " + *s.messageId + " \r\n\r\n";
  }
  d.text += s.quote;
  d.to = address;
  d.title = ReplySubject(subject);
  d.caption = Bilingual("電子メール返信書き込み", "Reply");
  return d;
}

std::optional<EditorDraft> ReEdit(long number) {
  Trace("ReEdit");
  ToolBarDisable();
  const MessageEntry* entry = EntryOf(number);
  if (!entry) return NoEntry();
  EditorDraft d;
  const std::string type = entry->Status.empty() ? "B" : entry->Status.substr(0, 1);
  BeginFlow(d, type, type == "P");
  std::string toLine;
  bool subjectSeen = false;
  bool first = true;
  for (const std::string& line : MessageLines(*entry)) {
    if (!subjectSeen) {
      if (StartsWith(line, "Subject: "))
        subjectSeen = true;
      else if (StartsWith(line, "To: "))
        toLine = line;
      continue;
    }
    // An empty line right after the subject ends the header; it is not part of the body.
    if (first && line.empty()) {
      first = false;
      continue;
    }
    first = false;
    d.text += line + "\r\n";
  }
  if (type == "P") {
    d.to = toLine.size() > 4 ? UpToFirst(toLine.substr(4), ' ') : std::string();
  } else {
    d.to = entry->To;
    d.atBbs = entry->AtBbs;
  }
  d.title = UpToFirst(entry->Title, '\r');
  d.caption = Bilingual("書き込み再編集", "Re-edit");
  AppState().ReEdit = true;
  AppState().ReEditNumber = NumberValue(entry->Number);
  return d;
}

bool IsOwnUnsent(long number) {
  const MessageEntry* entry = EntryOf(number);
  return entry && entry->From == AppSettings().MyCall && !IsSent(entry->Status);
}

// Changes only the entry in memory and raises StoreChanged; a number without an entry is ignored.
void PutOnHold(long number) {
  const int index = EntryLookup(number);
  if (index < 0) return;
  MessageEntry& entry = Table()[index];
  entry.Status = IsBulletin(entry.Status) ? kHeldBulletin : kHeldMail;
  AppState().StoreChanged = true;
}

}  // namespace vxq

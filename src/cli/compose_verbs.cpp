// vxq reply, edit: the follow-up, the reply by mail and the re-edit of the desktop program,
// through $VISUAL or $EDITOR instead of the editor window.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/run_program.h"
#include "cli/store_verb_args.h"
#include "cli/verbs.h"
#include "compose/compose_flow.h"
#include "compose/compose_send.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/compaction.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace vxq::cli {

namespace {

// The editor text as the terminal shows it: "To:", "@BBS:" (bulletins), "Title:", an empty
// line, then the text. Engine bytes with LF line ends.
std::string DraftForm(const EditorDraft& d) {
  std::string form = "To: " + d.to + "\n";
  if (!d.mail) form += "@BBS: " + d.atBbs + "\n";
  form += "Title: " + d.title + "\n\n";
  for (const std::string& line : SplitLines(d.text)) form += line + "\n";
  return form;
}

// The edited form back as the editor's fields; a missing header line leaves its field empty.
EditorContent ParseForm(const std::string& form) {
  EditorContent c;
  bool body = false;
  for (const std::string& line : SplitLines(form)) {
    if (body) {
      c.text += line + "\r\n";
    } else if (line.empty()) {
      body = true;
    } else if (line.compare(0, 4, "To: ") == 0 || line == "To:") {
      c.to = Trim(line.substr(3));
    } else if (line.compare(0, 5, "@BBS:") == 0) {
      c.atBbs = Trim(line.substr(5));
    } else if (line.compare(0, 6, "Title:") == 0) {
      c.title = Trim(line.substr(6));
    }
  }
  return c;
}

std::vector<std::string> EditorCommand() {
  for (const char* name : {"VISUAL", "EDITOR"})
    if (const char* v = std::getenv(name); v && *v) return SplitWords(v);
  return {};
}

bool LocaleIsUtf8() { return ToLocale(ToSjis("\u3042")) == "\u3042"; }

std::string SignalName(int signal) {
  const char* name = ::sigabbrev_np(signal);
  return name ? std::string("SIG") + name : "unknown";
}

constexpr const char* kDraftPrefix = "vxq-draft-";
constexpr const char* kDraftSuffix = ".txt";

// Drafts an earlier reply or edit left behind (its editor ended badly, or vxq was killed
// while the editor ran): they hold what the user wrote, so they are said, never deleted.
void OfferLeftDrafts() {
  const std::string dir = AppSettings().UserDirPrefix;
  std::vector<std::string> drafts;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == 20 && name.rfind(kDraftPrefix, 0) == 0 &&
        name.compare(16, 4, kDraftSuffix) == 0)
      drafts.push_back(PathJoin(dir, name));
  }
  std::sort(drafts.begin(), drafts.end());
  for (const std::string& draft : drafts)
    PrintError("vxq: a draft of an earlier reply or edit was not stored: " + draft);
}

// Writes the draft to a work file, lets the user's editor change it and stores the result
// with Send or Hold. 0 when stored; `stored` then holds its number. The store is locked
// only once the edit is done (an AutoPilot run may go on meanwhile), and the index is read
// again then; `stillValid` checks the message against it.
int EditAndStore(const char* verb, const EditorDraft& d, bool hold, long& stored,
                 const std::function<bool()>& stillValid = nullptr) {
  const std::vector<std::string> editor = EditorCommand();
  if (editor.empty()) {
    PrintError(std::string("vxq ") + verb + ": set VISUAL or EDITOR to the editor to use");
    return 1;
  }
  // Not named like a temporary file: a writer starting meanwhile clears those.
  std::string path =
      PathJoin(AppSettings().UserDirPrefix, std::string(kDraftPrefix) + "XXXXXX" + kDraftSuffix);
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) {
    PrintError(std::string("vxq ") + verb + ": cannot make a work file in " +
               AppSettings().UserDirPrefix + ": " + std::strerror(errno));
    return 1;
  }
  ::close(fd);
  const std::string before = ToLocale(DraftForm(d));
  if (!WriteFileAtomic(path, before)) {
    PrintError(std::string("vxq ") + verb + ": cannot write " + path);
    ::unlink(path.c_str());
    return 1;
  }
  std::vector<std::string> argv = editor;
  argv.push_back(path);
  const ProgramEnd end = RunAndWait(argv);
  const int startErrno = errno;
  std::string after;
  ReadFile(path, after);
  const std::string kept = std::string("; nothing stored, the text stays in ") + path;
  if (end.status != 0 || after == before) {
    // An editor that ended badly after the user saved (a signal, a crash) must not cost the
    // text: a changed draft stays where it is, and is offered again at the next reply or edit.
    const bool keep = end.status > 0 && after != before;
    if (!keep) ::unlink(path.c_str());
    const std::string outcome = keep ? kept : "; nothing stored";
    if (end.status < 0)
      PrintError(std::string("vxq ") + verb + ": cannot start the editor " + editor[0] + ": " +
                 std::strerror(startErrno) + outcome);
    else if (end.signal != 0)
      PrintError(std::string("vxq ") + verb + ": the editor was ended by signal " +
                 std::to_string(end.signal) + " (" + SignalName(end.signal) + ")" + outcome);
    else if (end.status != 0)
      PrintError(std::string("vxq ") + verb + ": the editor ended with status " +
                 std::to_string(end.status) + outcome);
    else
      PrintError(std::string("vxq ") + verb + ": the text was not changed; nothing stored");
    return 1;
  }
  // A character Shift-JIS cannot hold is refused, not replaced: the edit stays in the file.
  if (LocaleIsUtf8()) {
    if (const std::string bad = FirstNonSjis(after); !bad.empty()) {
      std::fputs(("vxq " + std::string(verb) + ": the character \"" + bad +
                  "\" cannot be stored in Shift-JIS" + kept + "\n")
                     .c_str(),
                 stderr);
      return 1;
    }
  }
  if (const int status = LockStoreForWriting(); status != 0) {
    PrintError(std::string("vxq ") + verb + kept);
    return status;
  }
  AppState().IndexLoaded = false;
  OpenStoreForWriting();  // the index as it is now
  if (stillValid && !stillValid()) {
    PrintError(std::string("vxq ") + verb + ": the message was sent or changed meanwhile" + kept);
    return 1;
  }
  EditorContent content = ParseForm(FromLocale(after));
  if (d.mail) content.atBbs.clear();
  if (ComposeSend(content, hold, &stored) != SendResult::Stored) {
    PrintError(std::string("vxq ") + verb + ": nothing stored, the text stays in " + path);
    return 1;
  }
  ::unlink(path.c_str());
  return 0;
}

const char* const kReplyUsage =
    "reply N (--board|--mail) [--quote MARK | --no-quote] [--print | --hold]";

int ReplyVerb(Invocation& inv) {
  const Options o =
      Parse(inv.args, {"--quote"}, {"--board", "--mail", "--no-quote", "--print", "--hold"});
  if (int r = Start(o, kReplyUsage,
                    "Answers message N on the board (--board) or by mail (--mail), quoted with "
                    "MARK (default \">\") or without a mark. --print shows what the editor "
                    "would get and stores nothing; otherwise $VISUAL or $EDITOR edits it and "
                    "the changed text is stored for sending (--hold: held)");
      r >= 0)
    return r;
  if (o.rest.size() != 1 || o.Has("--board") == o.Has("--mail") ||
      (o.HasValue("--quote") && o.Has("--no-quote")) || (o.Has("--print") && o.Has("--hold")))
    return Usage(kReplyUsage);
  Open(inv, o);  // the store is locked only for storing, after the edit
  if (!o.Has("--print")) OfferLeftDrafts();
  const long number = NumberValue(o.rest[0]);
  const int index = EntryLookup(number);
  if (index < 0) {
    PrintError(ToSjis("メッセージはありません") + " (" + o.rest[0] + ")");
    return 1;
  }
  if (o.Has("--board") && IsMail(Table()[index].Status)) {
    PrintError("vxq reply: message " + o.rest[0] + " is personal mail: answer it with --mail");
    return 1;
  }
  const QuoteMarkChooser chooser = [&o](const QuoteChoices&) {
    if (o.Has("--no-quote"))
      AppState().QuoteMark.clear();
    else if (o.HasValue("--quote"))
      AppState().QuoteMark = o.Value("--quote");
    return true;
  };
  const std::optional<EditorDraft> d =
      o.Has("--board") ? FollowUp(number, chooser) : MailReply(number, chooser);
  if (!d) return 1;
  if (o.Has("--print")) {
    std::string form = DraftForm(*d);
    form.pop_back();
    Print(form);
    return 0;
  }
  long stored = 0;
  if (int r = EditAndStore("reply", *d, o.Has("--hold"), stored); r != 0) return r;
  Print(std::to_string(stored));
  return 0;
}

const char* const kEditUsage = "edit N [--hold]";

int EditVerb(Invocation& inv) {
  const Options o = Parse(inv.args, {}, {"--hold"});
  if (int r = Start(o, kEditUsage,
                    "Re-edits your own message N that has not been sent yet in $VISUAL or "
                    "$EDITOR; the changed text is stored for sending (--hold: held) and the "
                    "old version deleted");
      r >= 0)
    return r;
  if (o.rest.size() != 1) return Usage(kEditUsage);
  Open(inv, o);  // the store is locked only for storing, after the edit
  OfferLeftDrafts();
  const long number = NumberValue(o.rest[0]);
  if (!IsOwnUnsent(number)) {
    PrintError("vxq edit: message " + o.rest[0] + " is not your own message waiting to be sent");
    return 1;
  }
  const std::optional<EditorDraft> d = ReEdit(number);
  if (!d) return 1;
  long stored = 0;
  // AutoPilot may send the message while it is being edited: then it is not replaced.
  const auto unchanged = [number, status = Table()[EntryLookup(number)].Status] {
    return IsOwnUnsent(number) && Table()[EntryLookup(number)].Status == status;
  };
  if (int r = EditAndStore("edit", *d, o.Has("--hold"), stored, unchanged); r != 0) return r;
  // The old version is marked deleted in the index already; the compaction removes it.
  AppState().StoreChanged = true;
  const int compacted = CompactStore();
  Print(std::to_string(stored));
  return compacted == 0 ? 0 : 1;
}

const Verb replyVerb("reply", kReplyUsage, "answer message N on the board or by mail", ReplyVerb);
const Verb editVerb("edit", kEditUsage, "re-edit your own message N that is not sent yet",
                    EditVerb);

}  // namespace

}  // namespace vxq::cli

// vxq list, show, post, receive, delete, delete-old, compact, rebuild-history: the message
// store from the command line. Each loads the index as the desktop program does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/store_verb_args.h"
#include "cli/verbs.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/age_delete.h"
#include "store/compaction.h"
#include "store/history_rebuild.h"
#include "store/index_load.h"
#include "store/list_builder.h"
#include "store/message_table.h"
#include "store/message_text.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace vxq::cli {

namespace {

// The terminal's user interface, with the one question a store verb can meet (the missing
// message directory) answered by --create-dir rather than by a person.
class StoreVerbUi final : public UserInterface {
 public:
  // The inner interface is borrowed, not owned, and has to outlive this object.
  StoreVerbUi(UserInterface& inner, bool createDir) : inner_(inner), createDir_(createDir) {}
  void MessageBox(const std::string& text, BoxIcon icon, const std::string& title) override {
    inner_.MessageBox(text, icon, title);
  }
  // Nobody is asked: the question is printed together with the answer it gets. The text is not
  // looked at, so every question asked through this object is answered by --create-dir.
  bool Ask(const std::string& text, BoxIcon, const std::string& title) override {
    PrintError(title + ": " + text);
    PrintError(createDir_ ? "(answered Yes: --create-dir)"
                          : "(answered No; --create-dir answers Yes)");
    return createDir_;
  }
  void SetPanelText(Panel p, const std::string& text) override { inner_.SetPanelText(p, text); }
  void SetStopEnabled(bool e) override { inner_.SetStopEnabled(e); }
  void SetComposeEnabled(bool e) override { inner_.SetComposeEnabled(e); }
  void SetBusyPointer(bool b) override { inner_.SetBusyPointer(b); }
  void MonitorChanged() override { inner_.MonitorChanged(); }
  void ShowNotice(const std::string& text) override { inner_.ShowNotice(text); }
  void HideNotice() override { inner_.HideNotice(); }
  [[noreturn]] void EndProgram(int status) override {
    inner_.EndProgram(status);
    // Keeps the [[noreturn]] promise even if the inner interface's EndProgram should come back.
    std::exit(status);
  }

 private:
  UserInterface& inner_;
  bool createDir_;
};

// Held at namespace scope because InstallServices gets a bare pointer to it, which is still in use
// after Open has returned.
std::unique_ptr<StoreVerbUi> verbUi;

}  // namespace

// Common start of every store verb: --help and option errors. Returns -1 to go on,
// otherwise the exit status.
int Start(const Options& o, const char* usage, const char* about) {
  // Help wins when an option error is present as well, so the usage is printed with status 0.
  if (o.Has("--help")) {
    Print(std::string("usage: vxq [--settings FILE] ") + usage + "\n" + about +
          "\n  --create-dir  create a missing message directory (otherwise the load ends)");
    return 0;
  }
  if (!o.error.empty()) {
    PrintError("vxq: " + o.error + "\nusage: vxq " + usage);
    return 2;
  }
  return -1;
}

void Open(Invocation& inv, const Options& o, Access access) {
  StartEngine(inv);
  // Ui() is read before InstallServices puts the new object in place, so the wrapper passes its
  // calls to the interface installed until then. Call Open once per run: a second call would wrap
  // the first wrapper and then free it.
  verbUi = std::make_unique<StoreVerbUi>(Ui(), o.Has("--create-dir"));
  InstallServices(verbUi.get(), nullptr, nullptr);
  if (access == Access::Write)
    OpenStoreForWriting();
  else
    IndexLoad(false);
}

int Usage(const char* usage) {
  PrintError(std::string("usage: vxq ") + usage);
  return 2;
}

// An error can also arise after the message was stored. The wording tells the two cases apart, so
// the user knows whether repeating the command would store it twice; the status is 1 for both.
int StoreFailed(const char* verb, const StoreError& e) {
  PrintError(std::string("vxq ") + verb + ": " + (e.stored ? "stored, but " : "not stored: ") +
             e.text + " (" + std::to_string(e.statement) + ")");
  return 1;
}

namespace {

// Converts and converts back: only if the same bytes return is the conversion kept. On a UTF-8
// terminal the Shift-JIS bytes 82 A0 are not valid UTF-8 and cannot make the round trip, so they
// are returned unchanged.
std::string FromTerminalText(const std::string& data) {
  std::string back = FromLocale(data);
  return ToLocale(back) == data ? back : data;
}

// The text to store: FILE, or standard input copied to a temporary file.
class TextSource {
 public:
  // A FILE is used where it lies, without conversion, and is not removed afterwards. Only the copy
  // of standard input is entered in temporary_, which is what the destructor deletes.
  explicit TextSource(const std::vector<std::string>& rest) {
    if (!rest.empty()) {
      path_ = rest[0];
      return;
    }
    std::string data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // Text typed or piped in the terminal's encoding is stored as Shift-JIS; text that is
    // not valid in that encoding is taken to be Shift-JIS already.
    data = FromTerminalText(data);
    // The directory comes from the loaded settings, so a TextSource has to be built after Open.
    // mkstemp replaces the X's in place, which is why it gets the string's own buffer; the
    // descriptor is closed at once because WriteFileAtomic works by name.
    std::string tmpl = PathJoin(AppSettings().UserDirPrefix, ".vxq-text.XXXXXX");
    int fd = ::mkstemp(tmpl.data());
    // From here on a failure leaves path_ empty and prints nothing; the store call that is given
    // the path has to report it.
    if (fd < 0) return;
    ::close(fd);
    if (WriteFileAtomic(tmpl, data))
      temporary_ = path_ = tmpl;
    else
      ::unlink(tmpl.c_str());
  }
  ~TextSource() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string temporary_;
};

const char* const kListUsage = "list [--to P] [--at P] [--from P] [--trash|--held]";

// The verbs share one order: Parse, Start, their own usage checks, then Open. A wrong command line
// therefore ends before the engine starts and, for the verbs that write, before the writer lock is
// taken.
int ListVerb(Invocation& inv) {
  const Options o = Parse(inv.args, {"--to", "--at", "--from"}, {"--trash", "--held"});
  if (int r = Start(o, kListUsage,
                    "The message list, newest first, at most 399 lines. Patterns use * ? # "
                    "[list]; --trash lists deleted messages, --held the held ones (sender: "
                    "your call sign unless --from)");
      r >= 0)
    return r;
  if ((o.Has("--trash") && o.Has("--held")) || !o.rest.empty()) return Usage(kListUsage);
  Open(inv, o);
  const bool held = o.Has("--held");
  // --trash and --held cannot both be set at this point, so the order of the two tests does not
  // matter.
  const std::string key = o.Has("--trash") ? "K" : held ? "H" : "!K";
  // The sender's default is worked out after Open because MyCall comes from the loaded settings.
  // An explicit --from replaces it, with --held too.
  for (const ListRow& row : BuildList(key, o.Value("--to", "*"), o.Value("--at", "*"),
                                      o.Value("--from", held ? AppSettings().MyCall : "*")))
    Print(row.line);
  return 0;
}

const char* const kShowUsage = "show N [--raw]";

int ShowVerb(Invocation& inv) {
  const Options o = Parse(inv.args, {}, {"--raw"});
  if (int r = Start(o, kShowUsage,
                    "Message N as the viewer shows it: HTML rendered, JIS or EUC converted "
                    "when the subject says so. --raw: the stored file's bytes as they are");
      r >= 0)
    return r;
  if (o.rest.size() != 1) return Usage(kShowUsage);
  Open(inv, o);
  if (o.Has("--raw")) {
    const int index = EntryLookup(NumberValue(o.rest[0]));
    std::string data;
    // The index is tested first, since a negative one must not reach Table(). An unknown number
    // and an unreadable file give the same message and status.
    if (index < 0 || !ReadFile(MessageFilePath(Table()[index].Number), data)) {
      PrintError(ToSjis("メッセージはありません"));
      return 1;
    }
    // Written with its exact length instead of through Print, so zero bytes survive and no line
    // end is added. The flush brings out a write error, such as a full disk, while the exit status
    // can still show it.
    std::fwrite(data.data(), 1, data.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const auto message = ReadForView(NumberValue(o.rest[0]));
  if (!message) {
    PrintError(ToSjis("メッセージはありません"));
    return 1;
  }
  std::string text;
  // Each line gets one newline and the last is taken off again, because Print ends the line
  // itself: the lines "a" and "b" are passed on as "a\nb".
  for (const std::string& line : SplitLines(message->text)) text += line + "\n";
  if (!text.empty()) text.pop_back();
  Print(text);
  return 0;
}

const char* const kPostUsage =
    "post (--bulletin|--mail) --to TO [--at BBS] --title TITLE [--hold] [--no-signature] "
    "[FILE]";

int PostVerb(Invocation& inv) {
  const Options o = Parse(inv.args, {"--to", "--at", "--title"},
                          {"--bulletin", "--mail", "--hold", "--no-signature"});
  if (int r = Start(o, kPostUsage,
                    "Stores an own message (text from FILE or standard input, in Shift-JIS) "
                    "and prints its number");
      r >= 0)
    return r;
  // Comparing the two switches refuses both together as well as neither: exactly one of --bulletin
  // and --mail has to be given.
  if (o.Has("--bulletin") == o.Has("--mail") || !o.HasValue("--to") || !o.HasValue("--title") ||
      o.rest.size() > 1)
    return Usage(kPostUsage);
  Open(inv, o, Access::Write);
  std::string code = o.Has("--bulletin") ? kOwnBulletin : kOwnMail;
  // The same letter that ListVerb selects by for --held, so a message posted with --hold turns up
  // in that list.
  if (o.Has("--hold")) code += 'H';
  // Lives until the function returns, so a temporary copy is there while FileWrite reads it and is
  // removed on the failure path as well.
  const TextSource text(o.rest);
  StoreResult stored;
  // Zero means success, and only then is stored.number printed; otherwise stored.error holds the
  // reason. The switch is negated because the parameter asks for the signature to be added.
  if (FileWrite(text.Path(), code, o.Value("--to"), o.Value("--at"), o.Value("--title"), "*",
                !o.Has("--no-signature"), &stored) != 0)
    return StoreFailed("post", stored.error);
  Print(std::to_string(stored.number));
  return 0;
}

const char* const kReceiveUsage =
    "receive --to TO [--at BBS] --from CALL --title TITLE [--bid BID] [--code CODE] [FILE]";

int ReceiveVerb(Invocation& inv) {
  const Options o = Parse(inv.args, {"--to", "--at", "--from", "--title", "--bid", "--code"}, {});
  if (int r = Start(o, kReceiveUsage,
                    "Stores a received message byte for byte (text from FILE or standard "
                    "input; code default BF) and prints its number");
      r >= 0)
    return r;
  if (!o.HasValue("--to") || !o.HasValue("--from") || !o.HasValue("--title") || o.rest.size() > 1)
    return Usage(kReceiveUsage);
  const std::string code = o.Value("--code", "BF");
  // Checked before Open, so an unknown code ends the verb without touching the store. The default
  // BF has the form described below: a type letter, then F.
  if (!KnownStatusCode(code)) {
    PrintError("vxq receive: unknown code '" + code +
               "': a type letter A-Z, then $, F or a blank, then optionally K or H");
    return 2;
  }
  Open(inv, o, Access::Write);
  const TextSource text(o.rest);
  // A missing --bid and one made of blanks both end up as an empty string.
  const std::string bid = Trim(o.Value("--bid"));
  StoreResult stored;
  if (FileWrite2(text.Path(), code, o.Value("--to"), o.Value("--at"), o.Value("--from"),
                 o.Value("--title"), bid, "***", false, &stored) != 0)
    return StoreFailed("receive", stored.error);
  Print(std::to_string(stored.number));
  return 0;
}

// What the program end does when the store changed, without the rebuild question.
int Compact() {
  AppState().StoreChanged = true;
  // Any result but 0, negative ones included, becomes 1, which lets DeleteVerb combine it with its
  // own status.
  return CompactStore() == 0 ? 0 : 1;
}

const char* const kDeleteUsage = "delete N...";

int DeleteVerb(Invocation& inv) {
  const Options o = Parse(inv.args, {}, {});
  if (int r = Start(o, kDeleteUsage,
                    "Marks the messages deleted and compacts the store, so they are gone");
      r >= 0)
    return r;
  if (o.rest.empty()) return Usage(kDeleteUsage);
  Open(inv, o, Access::Write);
  int status = 0;
  // An unknown number is reported and passed over while the others are still deleted. With message
  // 5 in the store and no 999, "delete 5 999" marks 5, compacts and ends with status 1.
  for (const std::string& arg : o.rest) {
    const int index = EntryLookup(NumberValue(arg));
    if (index < 0) {
      PrintError("vxq delete: no message " + FromLocale(arg));
      status = 1;
      continue;
    }
    MarkDeleted(Table()[index]);
  }
  // Compaction runs once, after all marks are set, and also when some number was unknown. Both
  // operands are 0 or 1, so the result is 1 if either part failed.
  return Compact() | status;
}

// A hundred years of 365.25 days, leap days included: 100 * 365.25 = 36525.
constexpr long kMaxDeleteDays = 36525;

const char* const kDeleteOldUsage = "delete-old DAYS [--to TO] [--at BBS] [--from CALL]";

int DeleteOldVerb(Invocation& inv) {
  const Options o = Parse(inv.args, {"--to", "--at", "--from"}, {});
  if (int r = Start(o, kDeleteOldUsage,
                    "Deletes the messages at least DAYS days old (To, @BBS and sender equal "
                    "to the values given, any by default), prints how many, and compacts");
      r >= 0)
    return r;
  if (o.rest.size() != 1) return Usage(kDeleteOldUsage);
  // The dates of the store span a hundred years (yymmdd): a larger count means nothing, and
  // one past the range of an int used to come round to a small one.
  const std::string& text = o.rest[0];
  // The order of the tests matters: std::stol throws on text without digits and on numbers out of
  // range, so it runs only on one to five digits, at most 99999. "36525" passes and "36526" does
  // not; "-1" fails on its sign, and "000007" on its length although "00007" is taken as 7.
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos ||
      std::stol(text) > kMaxDeleteDays) {
    PrintError("vxq delete-old: '" + FromLocale(text) +
               "' is no day count: give a whole number "
               "of days from 0 to " +
               std::to_string(kMaxDeleteDays));
    return 2;
  }
  Open(inv, o, Access::Write);
  const int marked = DeleteByAge(o.Value("--to", "*"), o.Value("--at", "*"), o.Value("--from", "*"),
                                 static_cast<int>(std::stol(text)));
  // Printed before compacting, so the count is seen even when the compaction fails and the status
  // is 1.
  Print(std::to_string(marked));
  return Compact();
}

// A verb without arguments that runs one store operation (0 or negative).
int WholeStoreVerb(Invocation& inv, const char* usage, const char* about, int (*operation)()) {
  const Options o = Parse(inv.args, {}, {});
  if (int r = Start(o, usage, about); r >= 0) return r;
  if (!o.rest.empty()) return Usage(usage);
  Open(inv, o, Access::Write);
  // A negative result is not passed on as it is, since an exit status keeps only eight bits and -1
  // would show as 255.
  return operation() == 0 ? 0 : 1;
}

int CompactVerb(Invocation& inv) {
  return WholeStoreVerb(inv, "compact",
                        "Rewrites FILE.IDX without the deleted messages and removes their "
                        "files (FILE.BAK keeps the old index)",
                        CompactStore);
}

int RebuildVerb(Invocation& inv) {
  return WholeStoreVerb(inv, "rebuild-history",
                        "Rebuilds TOFIELD.DAT, ATBBS.DAT, CALL.DAT and BID.DAT from the stored "
                        "messages",
                        HistoryRebuild);
}

// The usage constants serve the help, the usage error and this entry alike, so one edit changes
// all three.
const Verb listVerb("list", kListUsage, "the message list, newest first", ListVerb);
const Verb showVerb("show", kShowUsage, "message N as the viewer shows it", ShowVerb);
const Verb postVerb("post", kPostUsage, "store a bulletin or a mail of your own for sending",
                    PostVerb);
const Verb receiveVerb("receive", kReceiveUsage, "store a received message", ReceiveVerb);
const Verb deleteVerb("delete", kDeleteUsage, "delete messages for good", DeleteVerb);
const Verb deleteOldVerb("delete-old", kDeleteOldUsage, "delete the messages older than DAYS days",
                         DeleteOldVerb);
// The usage is a literal here and again in CompactVerb, as it is for rebuild-history; change both
// places together.
const Verb compactVerb("compact", "compact", "remove the messages marked deleted for good",
                       CompactVerb);
const Verb rebuildVerb("rebuild-history", "rebuild-history",
                       "rebuild the address and BID history files", RebuildVerb);

}  // namespace

}  // namespace vxq::cli

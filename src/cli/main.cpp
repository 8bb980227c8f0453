// vxq: the engine from the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "cli/terminal_ui.h"
#include "cli/verbs.h"
#include "config/startup.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "exchange/exchange_hooks.h"
#include "store/index_load.h"
#include "store/store_lock.h"

namespace vxq::cli {

namespace {

// The texts are kept as pointers, not copied, so a Verb needs strings that live as long as the
// program, such as literals.
struct VerbInfo {
  const char* usage;
  const char* summary;
  VerbFn fn;
};

// The map is built on first use because Verb objects in other source files register themselves
// during static initialization, whose order across files is not fixed. A plain global could be
// used before it was constructed.
std::map<std::string, VerbInfo>& Verbs() {
  static std::map<std::string, VerbInfo> verbs;
  return verbs;
}

bool traceWanted = false;
// Null until StartEngine runs; PrintTo checks for that, so help and usage errors print without
// time stamps.
std::unique_ptr<TerminalUi> terminalUi;
// Held from OpenStoreForWriting until vxq ends.
StoreLock storeLock;

void Usage(FILE* out) {
  std::fputs(
      "usage: vxq [--settings FILE] [--monitor] [--trace] VERB [ARGS]\n"
      "  --settings FILE  the settings file (default: VXQNEWS.INI in the program directory)\n"
      "  --monitor        also print what the communication monitor shows\n"
      "  --trace          write TRACE.TXT (also: VXQNEWS_TRACE=1)\n"
      "verbs (vxq VERB --help explains one):\n",
      out);
  // The summaries start in one column; a longer usage puts its summary on the next line.
  constexpr int kSummaryColumn = 32;
  for (const auto& [name, info] : Verbs()) {
    // The 4 is two blanks before the usage and at least two after it. "connect-script [S|R
    // TEXT]..." has 28 characters and just fits; "serve [--listen ADDRESS:PORT]" has 29 and sends
    // its summary to the next line.
    if (static_cast<int>(std::strlen(info.usage)) + 4 <= kSummaryColumn)
      std::fprintf(out, "  %-*s%s\n", kSummaryColumn - 2, info.usage, info.summary);
    else
      std::fprintf(out, "  %s\n%*s%s\n", info.usage, kSummaryColumn, "", info.summary);
  }
}

}  // namespace

// Runs before main for the namespace-scope Verb objects. A second verb with the same name would
// replace the first.
Verb::Verb(const char* name, const char* usage, const char* summary, VerbFn fn) {
  Verbs()[name] = {usage, summary, fn};
}

// Looks at the first argument only. Verbs call it before StartEngine, so help needs no usable
// settings file.
bool WantsHelp(const Invocation& inv, const char* usage, const char* about) {
  if (inv.args.empty() || (inv.args[0] != "--help" && inv.args[0] != "-h")) return false;
  Print(std::string("usage: vxq [--settings FILE] ") + usage + "\n" + about);
  return true;
}

namespace {

void PrintTo(FILE* out, const std::string& cp932) {
  const std::string text = terminalUi ? terminalUi->StampedLines(cp932) : cp932;
  std::fputs(ToLocale(text).c_str(), out);
  std::fputc('\n', out);
}

}  // namespace

void Print(const std::string& cp932) { PrintTo(stdout, cp932); }

void PrintError(const std::string& cp932) {
  // Output already printed goes out first, which keeps the order when both streams end in the same
  // place.
  std::fflush(stdout);
  PrintTo(stderr, cp932);
}

std::string FailureLine() {
  const std::string why = RunFailureText(LastRunFailure());
  return why.empty() ? Bilingual("失敗しました（LOG.TXT を参照）", "failed (see LOG.TXT)") : why;
}

// Ends the process with status 1 when the settings file has a problem, so callers continue only
// with an initialized engine.
void StartEngine(const Invocation& inv) {
  terminalUi = std::make_unique<TerminalUi>(inv.monitor, inv.timeStamps);
  InstallServices(terminalUi.get(), nullptr, nullptr);
  InstallEngineHooks();
  std::vector<std::string> commandLine;
  // A relative path is resolved before EnterProgramDir, while it still refers to the directory the
  // user typed it in.
  if (!inv.settingsFile.empty()) commandLine.push_back(AbsoluteFromHere(inv.settingsFile));
  const std::string dir = EnterProgramDir();
  const char* env = std::getenv("VXQNEWS_TRACE");
  // VXQNEWS_TRACE turns tracing on when it is neither empty nor "0"; a value of "0" does not
  // cancel --trace.
  AppState().TraceOn = traceWanted || (env && *env && std::strcmp(env, "0") != 0);
  Trace("Main");
  if (const std::string problem = SettingsFileProblem(SettingsPathFor(dir, commandLine));
      !problem.empty()) {
    PrintError("vxq: " + problem);
    std::exit(1);
  }
  VXQNEWSInit(commandLine, dir);
}

// May be called again while the lock is held and then returns 0 at once. A refusal is printed
// here, and the caller gets the status to exit with.
int LockStoreForWriting() {
  if (storeLock.Held()) return 0;
  storeLock = TakeStoreLock("vxq");
  if (!storeLock.Refused()) return 0;
  PrintError("vxq: " + storeLock.Refusal());
  return storeLock.Busy() ? kStoreBusyStatus : 1;
}

// Exits instead of returning when the lock is refused. The lock comes before the index is loaded,
// so that no other writer holding it can change the store in between.
void OpenStoreForWriting() {
  if (const int status = LockStoreForWriting(); status != 0) {
    std::fflush(stdout);
    std::exit(status);
  }
  EnsureIndexLoaded();
  ClearInterruptedWork();
}

}  // namespace vxq::cli

int main(int argc, char** argv) {
  using namespace vxq::cli;
  // A pipe or a file (systemd's journal) would otherwise get the output in 4 KB blocks.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Invocation inv;
  std::string verb;
  // The options of vxq itself are taken out before or after the verb and never reach inv.args.
  // Only --help and -h depend on position: after the verb they are left for WantsHelp.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (verb.empty() && (a == "--help" || a == "-h")) {
      Usage(stdout);
      return 0;
    } else if (a == "--settings" && i + 1 < argc) {
      inv.settingsFile = argv[++i];
    } else if (a.rfind("--settings=", 0) == 0) {
      inv.settingsFile = a.substr(11);
    } else if (a == "--monitor") {
      inv.monitor = true;
    } else if (a == "--trace") {
      traceWanted = true;
    } else if (verb.empty()) {
      verb = a;
    } else {
      inv.args.push_back(a);
    }
  }
  auto it = Verbs().find(verb);
  if (it == Verbs().end()) {
    if (!verb.empty()) std::fprintf(stderr, "vxq: unknown verb '%s'\n", verb.c_str());
    Usage(stderr);
    return 2;
  }
  return it->second.fn(inv);
}

// The verbs of the `vxq` program. Each verb file registers itself with a static Verb object.
#pragma once

#include <string>
#include <vector>

namespace vxq::cli {

struct Invocation {
  std::vector<std::string> args;  // the verb's own arguments, options removed
  std::string settingsFile;       // from --settings FILE, "" for the default
  bool monitor = false;           // --monitor: also print the monitor text
  bool timeStamps = false;        // the verb's output lines carry the date and time
};

using VerbFn = int (*)(Invocation&);

// A verb of `vxq --help`: its usage (after "vxq") and a short line on what it does.
struct Verb {
  Verb(const char* name, const char* usage, const char* summary, VerbFn fn);
};

// `vxq VERB --help`: prints the usage line and what the verb does, and answers true, when the
// verb's first argument asks for help.
bool WantsHelp(const Invocation& inv, const char* usage, const char* about);

// Sets the program up as the desktop program would (state, settings path, settings) and
// installs the terminal front end. Verbs call it before touching the engine.
void StartEngine(const Invocation& inv);

// For a verb that may change the store (store, delete, compact, rebuild, AutoPilot,
// forwarding, spool, schedule): takes the writer lock of the message directory for the rest of
// the run, then loads the index. When another program holds the lock its refusal goes to
// standard error and vxq ends with status 75. Call it after StartEngine (and after installing
// the verb's own user interface, which answers a missing-directory question).
void OpenStoreForWriting();
// Takes the writer lock without ending the program: 0 when it is held, otherwise the exit
// status (75 when another program holds it) after its refusal went to standard error.
int LockStoreForWriting();

// Prints engine bytes (CP932) in the terminal's encoding, a line at a time (standard output is
// line-buffered whatever it is: a console, a pipe, a journal). With the invocation's
// `timeStamps` each line begins with the local date and time.
void Print(const std::string& cp932);
void PrintError(const std::string& cp932);
// Why the last run failed, as its one line on standard error (engine bytes): the step, the
// reason and the BBS's last line, or a pointer to "LOG.TXT" when no reason was recorded.
std::string FailureLine();

}  // namespace vxq::cli

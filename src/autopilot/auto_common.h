// What the steps of an AutoPilot run share: the panel, the activity log, the end of the link
// after a failure, and the run's own error.
#pragma once

#include <stdexcept>
#include <string>

#include "link/line.h"
#include "store/message_entry.h"

namespace vxq {

// An unexpected error inside a run: the error number and the statement it happened at.
struct RunError : std::runtime_error {
  int number;
  int statement;
  RunError(int n, int s, const std::string& what)
      : std::runtime_error(what), number(n), statement(s) {}
};

// Shows a UTF-8 text in pnlInfo.
void RunInfo(const char* utf8);
// Appends "AutoPilot>" and a UTF-8 text to "LOG.TXT".
void RunLog(const char* utf8, const std::string& after = "");
// Character 34, the text, character 34: received text quoted in a log line. Line ends and
// the NULs of the time-out mark stay out, so the log keeps one line per event.
std::string Quoted(const std::string& received);
// Why a receive or a send on `link` failed: the far end hung up, the run was stopped, or no
// answer came within the receive time-out.
std::string LineFailureReason(const Line& link);
// Records the run's failure at `step` with the reason the line gives (LineFailureReason).
void RecordLineFailure(const Line& link, const std::string& step);
// Disconnect, then the indicators off: the end of every failure path.
void DropRun(Line& link);
// The "F" (sent) of an upload, in the table and at once in "FILE.IDX" (IndexMarkSent), not only
// with the compaction at the end: a run or an exchange killed after this point never sends the
// message again (mail has no BID, so a BBS would take it twice). A failed write is logged after
// `logPrefix` ("AutoPilot>", "FWD>"); the compaction still writes the table's status.
void MarkUploadSent(MessageEntry& entry, const char* logPrefix);
// To, @BBS, From and Title of a message in the panel.
void ShowFields(const MessageEntry& entry);
// A line append that must succeed (a list file): raises a RunError otherwise.
void AppendOrFail(const std::string& name, const std::string& text, int statement);
// Whether a received line is the BBS's prompt, as `link` has learnt it.
bool IsPrompt(const Line& link, const std::string& line);
// The longest message text a read takes (`Config` `MaxMessageKB`, default 4 MB), in bytes:
// far above what BBSs carry, so that only a text that never ends reaches it.
long MaxMessageBytes();
// How long a line that looks like the prompt must be followed by silence to be the prompt, for
// a reply whose end is not otherwise known (see ReplyReader).
// A BBS sends its prompt last and then waits for a command, while a prompt quoted in a
// message text or a list line is followed at once by more text: over TCP within a segment
// or two, on a direct line within a few lines' time, over radio within a frame or two.
Millis PromptGuard();
// Whether `line` is the BBS's prompt and the last thing it sent: nothing follows within the
// guard. A quoted prompt ("(2) JA1BBS BBS (H for help) >" in a help bulletin) is not.
bool AtPrompt(Line& link, const std::string& line);

}  // namespace vxq

// Why the last communication run (an AutoPilot run, a forwarding exchange, a connect test)
// failed, kept in one place: the step it was at, the reason, and the last line the BBS sent.
// The runs record it where they fail; the windows show it in the panel and the status bar,
// and `vxq` prints it as its one line on standard error.
#pragma once

#include <string>

namespace vxq {

struct RunFailure {
  std::string step;      // what the run was doing ("reading message 102"), engine bytes
  std::string reason;    // why it stopped ("the line was lost"), engine bytes
  std::string bbsLine;   // the last line the BBS had sent when it failed, without line end
  std::string lineDown;  // why the line went down, when a modem said ("DISCONNECTED RETRYOUT ...")
  bool Failed() const { return !reason.empty(); }
};

// Starts the record of a new run: no failure, no line received yet.
void ClearRunFailure();
// Records why the run failed. The first failure of a run is kept: what follows it (the
// disconnection, the steps that could not run) is its consequence, not its cause.
void RecordRunFailure(const std::string& step, const std::string& reason);
// The line went down under the run and the modem said why (the far end's disconnect, its
// retry-out): the failure recorded next says so after its reason.
void NoteLineDown(const std::string& why);
// Every line received from the BBS passes through here; empty lines and the line ends are
// left out, so that the record holds the last thing the BBS said: its last whole line, or a
// fragment (a prompt without a line end) when no whole line has come yet.
void NoteReceivedLine(const std::string& line);
// The abort button (or a stop asked for from outside): recorded before the line is closed,
// so that the step it interrupts is not taken for the cause.
void RecordForcedStop();
// A stop asked for by a signal (`name`, "SIGTERM"), as the forced stop above.
void RecordStopSignal(const std::string& name);
// The AutoPilot time limit of `minutes` ran out; recorded before the line is closed.
void RecordTimeLimit(int minutes);
// The record of the current or last run.
const RunFailure& LastRunFailure();
// One line for the panel, the status bar and standard error, in the user's language:
// "reading message 102: the line was lost; the BBS last sent: ...". Empty when the run did
// not fail.
std::string RunFailureText(const RunFailure& failure);

}  // namespace vxq

// A scripted far side for link tests: a TNC-2 style TNC ("cmd:" prompt, ECHO and AUTOLF,
// "c" for the link state, "C CALL" to connect, "D" to disconnect, Ctrl-C back to command
// mode) with a BBS behind it that plays a script of expected lines and answers. Without the
// TNC the BBS is on the line itself (a direct line or a telnet port).
//
// In-process with the manual pump: `env.pump.SetHook(&ScriptedPeer::Hook, &peer)`, and give
// the peer the test clock; it then reacts before every poll of the client. Out of process (or
// in a thread) `RunRealTime` serves the line with poll().
//
//   ScriptedPeer peer(std::make_unique<PtyTransport>(), {
//       Expect("ECHO"), Send("Callsign :"), Expect("JA1ABC"), Delay(2000), Drop()});
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/peer_transport.h"

namespace vxq::test {

struct PeerStep {
  enum class Kind {
    Expect,
    ExpectHas,
    ExpectAny,
    ExpectRaw,
    Send,
    Delay,
    Drop,
    HangUp,
    Flood
  } kind;
  std::string text;
  long ms = 0;
};

// The next line from the client (without its CR) must be exactly `line`.
PeerStep Expect(std::string line);
// ... must contain `part`.
PeerStep ExpectHas(std::string part);
// ... may be anything.
PeerStep ExpectAny();
// The next bytes from the client, not cut into lines, must be exactly `bytes` (binary data:
// the blocks of a compressed message).
PeerStep ExpectRaw(std::string bytes);
// Sends `line` and CR LF.
PeerStep Send(std::string line);
// Sends bytes as they are: prompts without a line end, telnet commands, odd line ends.
PeerStep SendRaw(std::string bytes);
// Stays silent for `ms` before the next step.
PeerStep Delay(long ms);
// The BBS ends the connection: behind a TNC the TNC reports "*** DISCONNECTED" and is back
// in command mode; on a direct line the line hangs up. A pseudo-terminal loses what the
// client has not read yet when it hangs up (as a real one does): put a Delay before the Drop
// when the client must see the last line.
PeerStep Drop();
// The line itself goes dead (even behind a TNC).
PeerStep HangUp();
// A far end that never pauses: sends `bytes` bytes as fast as the line takes them (and no
// faster: the next piece waits while the client does not read), then goes on with the script.
// `kind`: "lines", numbered lines "0000001 flood" CR LF (FloodLine); "binary", noise of every
// byte value; "nul", NUL bytes only (what a line assembly drops, so no line ever ends).
PeerStep Flood(long bytes, const std::string& kind = "lines");
std::string FloodLine(long number);
// The three empty lines with which a direct line is woken up.
std::vector<PeerStep> WakeLines();

using PeerScript = std::vector<PeerStep>;

// Adds the steps of `more` at the end of `script`.
inline void Append(PeerScript& script, const PeerScript& more) {
  script.insert(script.end(), more.begin(), more.end());
}

// A script from text, one step a line: "expect TEXT", "has TEXT", "any", "send TEXT",
// "raw TEXT" (with \r, \n, \0, \xNN escapes in every text), "delay MS", "drop", "hangup", "wake"
// (the three empty lines), "flood BYTES [lines|binary|nul]". Blank lines and lines starting
// with "#" are skipped. Throws std::invalid_argument on a bad line.
PeerScript ParsePeerScript(const std::string& text);

struct PeerOptions {
  bool tnc = false;     // a TNC in front of the BBS
  std::string bbsCall;  // the only call the TNC reaches (empty: any call)
  bool echo = true;     // the TNC's ECHO at power-up
};

class ScriptedPeer {
 public:
  using Now = std::function<std::chrono::milliseconds()>;

  ScriptedPeer(std::unique_ptr<PeerTransport> transport, PeerScript script,
               PeerOptions options = {}, Now now = {});

  // Reads what arrived and plays as far as the script can go now.
  void Step();
  // The manual pump's hook.
  static void Hook(void* self) { static_cast<ScriptedPeer*>(self)->Step(); }
  // Serves the line in real time until the client has gone, or `limit` has passed; the
  // script is then usually done.
  void RunRealTime(std::chrono::milliseconds limit);

  PeerTransport& Transport() { return *transport_; }
  // Every step has been played.
  bool Done() const { return next_ >= script_.size(); }
  // What went against the script ("step 2: expected 'X', got 'Y'").
  const std::vector<std::string>& Failures() const { return failures_; }
  // Done, without failures; otherwise a report of what happened.
  std::string Report() const;
  // The TNC commands and the lines to the BBS, as the client sent them (without CR).
  const std::vector<std::string>& TncCommands() const { return tncCommands_; }
  const std::vector<std::string>& BbsLines() const { return bbsLines_; }
  // Every byte the client sent, in order.
  const std::string& Raw() const { return raw_; }
  bool Connected() const { return connected_; }

 private:
  void Feed(const std::string& bytes);
  void TncByte(char c);
  void TncCommand(const std::string& line);
  void BbsByte(char c);
  void Play();
  void EndSession();
  void Say(const std::string& bytes);
  // Sends the next pieces of a flood; true once all of it is out.
  bool FloodOn(const PeerStep& step);
  std::chrono::milliseconds Clock() const;

  std::unique_ptr<PeerTransport> transport_;
  PeerScript script_;
  PeerOptions options_;
  Now now_;

  size_t next_ = 0;
  bool started_ = false;  // the BBS script has begun
  bool delaying_ = false;
  std::chrono::milliseconds delayUntil_{0};
  bool connected_ = false;  // behind the TNC: a BBS connection exists
  bool converse_ = false;   // the TNC passes bytes to the BBS
  bool echo_;
  std::string tncLine_;
  std::string bbsLine_;
  std::string rawGot_;                    // bytes taken for an ExpectRaw step
  std::deque<std::string> pendingLines_;  // lines to the BBS not yet matched
  std::vector<std::string> failures_;
  std::vector<std::string> tncCommands_;
  std::vector<std::string> bbsLines_;
  std::string raw_;
  long flooded_ = 0;  // bytes of the flood in progress sent so far
  long floodLines_ = 0;
  std::string floodText_;
  unsigned noise_ = 1;
};

}  // namespace vxq::test

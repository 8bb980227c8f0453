// The line to the TNC or the BBS: open and close, sending one line character by character,
// receiving lines and fragments, with time-outs in minutes and the forced stop.
//
// Time-outs come from the engine clock; every wait sleeps in the event pump (poll on the line,
// or the window event loop), so window events such as the abort button still run. Closing the
// line in use from such an event (`ComClose`) is the forced stop: the wait in progress ends at its
// next poll with `TimeOutMark`. A hang-up reported by the host (end of file on a TCP link,
// POLLHUP/EIO on a tty, carrier loss) drops the line the same way, once, with a log line.
//
// `SendDelay` is counted in microseconds: 1000 counts pause 1 ms after each character, any
// count above 0 pauses at least 1 ms (the pump's resolution), and 0 means no pause.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "link/link_port.h"

namespace vxq {

// Returned instead of data when a wait ends by time-out, forced stop or hang-up.
inline const std::string TimeOutMark(4, '\0');

inline bool HasTimeOutMark(const std::string& text) {
  return text.find(TimeOutMark) != std::string::npos;
}

// How a line gets its port when it opens: returns the open port, or null with `result`
// telling why (a code of the open table, the host error, a network peer's reason).
using PortOpener = std::function<std::unique_ptr<LinkPort>(OpenResult& result)>;

// One session on the line: the port while it is open and what the dialogue keeps between
// calls. A run gets its line from `Connect` and hands it on to every step; the terminal
// window holds one of its own. `ComActive` (program-wide) is the forced-stop signal: the
// abort button clears it, and every wait of an open line then ends at its next poll.
class Line {
 public:
  // A line on the station's device (see LinkDevice).
  Line();
  // A line on a port of the caller's choosing (a socket pair, a connection already made).
  explicit Line(PortOpener open);
  // A line on a port that is open already: the first ComOpen takes it, a later one fails.
  explicit Line(std::unique_ptr<LinkPort> port);
  ~Line();
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  // 0 when the line is open and configured; -1 when not (the user has been told).
  int ComOpen();
  // 0, or the negative host error of the close. Harmless when nothing is open.
  int ComClose();
  void DtrOn();
  void DtrOff();
  // Discards what is waiting in the receive queue.
  void FlushReceive();

  // The next line (ending CR LF), a fragment after one second of silence, `TimeOutMark`, or
  // "" after an internal error.
  std::string RcvStr(int timeoutMinutes, bool log);
  // One complete line ending CR LF (fragments joined), or `TimeOutMark`.
  std::string RcvLine(int timeoutMinutes, bool log);
  // Sends `text` and CR (three Ctrl-C first when `escape` is non-zero). Returns the input
  // that was already waiting, "" or `TimeOutMark`.
  std::string SendStr(const std::string& text, int escape, bool log);
  // As SendStr, but the monitor and "LOG.TXT" show `shown` in place of `text` (a password).
  std::string SendStrShown(const std::string& text, int escape, bool log, const std::string& shown);
  // Binary data (compressed forwarding): up to `max` bytes into `out` exactly as they came
  // (no byte dropped, nothing shown or logged), waiting at most `timeoutMinutes` for the first.
  // False after a time-out, the forced stop or a hang-up.
  bool RcvBytes(std::string& out, size_t max, int timeoutMinutes);
  // Sends `bytes` as they are (no CR added, nothing shown or logged); false when the line failed.
  bool SendBytes(std::string_view bytes);
  // Waits until the line has passed on everything it took (a soundcard modem: until the far
  // station has acknowledged every frame), at most `SendTimeOut`; false after the time-out
  // ("送信タイムアウト" on the monitor) or when the line is gone.
  bool SendDrain();
  // Whether input is waiting, or arrives within `wait`; false when none comes or the line is
  // gone.
  bool InputWithin(Millis wait);
  // The first line containing `target`, or `TimeOutMark` (after a time-out or 50 further
  // lines; then `boundReached` says so).
  std::string WaitStr(const std::string& target, int timeoutMinutes);
  // The same, but text that holds `target` with nothing more waiting behind it comes back at
  // once, without a line end ("Callsign : "): a connect script's receive step does not wait
  // for the second of silence that ends a fragment.
  std::string WaitText(const std::string& target, int timeoutMinutes);

  // The open port, or null.
  LinkPort* Port() const { return port_.get(); }
  // Whether the line went down because the far end hung up (not a time-out or a stop).
  bool DroppedByHangUp() const { return droppedByHangUp_; }

  // What a run learns of the far end and keeps between its steps.
  std::string PromptPattern;   // the BBS's prompt as a wildcard pattern (see GetPrompt)
  std::string lastUploadLine;  // the last line received while uploading, for its failure lines
  std::string listCommand;     // the last list command sent, named when the BBS refuses it
  long listRangeSize = 0;      // the size of its range, which bounds the lines of the list
  long listedLines = 0;        // the numbered lines of the last list received
  long bbsLastNumber = 0;      // the highest message number the BBS told at login; 0 unknown
  // Why the last wait gave up although the far end kept sending: the bound it reached, as a
  // failure reason names it ("51 lines without \"Callsign\""); empty after a time-out, a stop
  // or a hang-up. Each receive and each drain clears it.
  std::string boundReached;

 private:
  void DropLine();
  bool Active();
  bool InputWaiting();
  enum class Waited { Input, Deadline, Stopped };
  Waited WaitInput(Millis deadline);
  // With `until`, text holding it comes back as soon as nothing more waits behind it (an
  // empty `until`: whatever is waiting, without the silence that ends a fragment).
  std::string RcvStrBody(int timeoutMinutes, bool log, std::optional<std::string_view> until);
  std::string Receive(int timeoutMinutes, bool log, std::optional<std::string_view> until);
  std::string Wait(const std::string& target, int timeoutMinutes, bool early);
  bool SendRaw(std::string_view bytes);

  PortOpener open_;
  std::unique_ptr<LinkPort> port_;
  bool droppedByHangUp_ = false;
};

// The line in use: the session that is open or opening (a run's or the terminal's), or
// null. The abort button and the time limit reach the running session here.
Line* LineInUse();

// The silence after which received text without a line end comes back as a fragment.
inline constexpr Millis kLineSilence{1000};
// A far end that streams without a line end (or a garbled line) comes back in pieces of
// this size, so nothing grows without bound.
inline constexpr size_t kMaxPiece = 8192;
// The lines a wait looks at for its text (the first and 50 more).
inline constexpr int kWaitLines = 51;

// The reason of a wait that saw `lines` lines without `what` (engine bytes; `whatJa` and
// `whatEn` name it in each language).
std::string LinesWithout(const std::string& whatJa, const std::string& whatEn, int lines);
// ... that saw lines without it for `minutes`.
std::string LinesWithoutFor(const std::string& whatJa, const std::string& whatEn, int minutes);

// The device ComOpen opens, as text: `Device` when set, otherwise /dev/ttyS(Port - 1) (see
// StationDevice for what it is).
std::string LinkDevice();

}  // namespace vxq

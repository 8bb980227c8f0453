// The terminal: the user talks to the TNC or the BBS by hand on the same line the runs use.
// It holds the line while its window is the active one (on a network link, where closing the
// socket hangs up, from the moment it opens until the disconnect command, a hang-up or the
// end); `TermBusy` mirrors that hold, and the runs refuse to start meanwhile.
//
// Everything that arrives goes to the display through `PrintTerminal`, which keeps the text
// bounded, never splits a Shift-JIS character and shows the far end's control characters by
// name (its escape sequences never reach a console); what the user typed and the terminal's
// own notices go through `PrintOwn`, so that a lead byte still waiting for its trail byte is
// never joined with them. The connect sequence reads the line itself;
// the caller must not take received text (`Receive`) while `TermConnect` runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/line.h"

namespace vxq {

inline constexpr size_t kTerminalBound = 30000;  // the display's size bound (bytes)
inline constexpr size_t kTerminalDrop = 3000;    // what goes from its front at the bound

class Terminal {
 public:
  // A terminal on the station's device, or on a line of the caller's (tests).
  Terminal();
  explicit Terminal(std::unique_ptr<Line> line);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  enum class Hold { Held, Busy, Failed };
  // Takes the line: Busy (and the user told) while a run holds it, Failed when the device
  // could not be opened (the open has told the user why).
  Hold Open();
  // Lets the line go: closes the port, `TermBusy` false.
  void Close();
  bool IsOpen() const { return line_->Port() != nullptr; }
  // Whether the terminal keeps the line across deactivation: a `tcp:` or `agw:` link, where
  // closing the socket would end the connection to the BBS.
  static bool KeepsConnection();

  // The descriptor that becomes readable when something arrives, or -1.
  int Fd() const;
  // Shows what has arrived, without waiting and at most a piece at a time (a far end that
  // never pauses leaves the caller its turn). False once the line has gone down (it is then
  // closed, and the display says so).
  bool Receive();
  // Whether received text waits that Receive has not shown yet: the caller looks again before
  // it sleeps on Fd(), which may not wake for it.
  bool MoreWaiting() const;

  // A line typed by the user (engine bytes): sent with CR and shown.
  void SendLine(const std::string& text);
  // A control character typed by the user, sent at once (Ctrl-C puts a TNC in command mode).
  void SendControl(char code);

  // The connect sequence: the TNC preparation (or the three CRs of a direct line), then the
  // connect script. Shows "コネクト成功", or "コネクト失敗" with what it waited for and why it
  // ended; true on success. A receive step is met at once by what arrived since the last thing
  // sent (a telnet BBS greets the moment the window opens the line).
  bool TermConnect();
  // Ends a running connect sequence at its next look at the line (the user's stop).
  void StopConnect();
  // Whether the far end's last line asks for a password: a line typed now is shown masked.
  bool AwaitsPassword() const;
  // The disconnect command: "D" after three Ctrl-C to a TNC, "*** DISCONNECTED" on a direct
  // line. The port stays open, except on a network link, where the connection ends. The
  // display says what was done.
  void TermDisconnect();
  // The next line or fragment read by the connect sequence, shown; `TimeOutMark` on time-out.
  std::string TermRcvStr(int timeoutMinutes);
  // Reads lines until one contains `target`: false after a time-out or the 11th other line.
  // Text that arrived since the last thing sent counts first.
  bool TermWaitStr(const std::string& target, int timeoutMinutes);

  // Appends received text to the display.
  void PrintTerminal(const std::string& received);
  // Appends what the user typed, or the terminal's own notice.
  void PrintOwn(const std::string& text);
  // The display's text (engine bytes, CR LF line ends, whole characters only).
  const std::string& Display() const { return display_; }
  // Told after each change of the display: the text appended, or `reset` when the front of the
  // display was dropped (then show `Display()` anew).
  std::function<void(const std::string& appended, bool reset)> onDisplay;

 private:
  // How the last TermWaitStr ended.
  enum class WaitEnd { Found, TimedOut, TooManyLines, LineDown, Stopped };
  void SendRaw(const std::string& bytes);
  void DropWhenDown();
  void Append(const std::string& shown);
  // "コネクト失敗" and why, for the step that waited for `target`.
  std::string WaitFailure(const std::string& target) const;

  std::unique_ptr<Line> line_;
  std::string display_;
  std::string carry_;   // a lead byte that ended the last received text, waiting for its trail
  std::string unread_;  // received since the last thing sent (its last few KB)
  WaitEnd waitEnd_ = WaitEnd::Found;
  bool stopping_ = false;
};

}  // namespace vxq

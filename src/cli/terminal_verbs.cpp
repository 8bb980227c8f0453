// vxq terminal: the terminal in a text console. What arrives goes to standard output in the
// console's encoding; each line typed on standard input goes out (as Shift-JIS) with CR.
// Ctrl-] then q ends it at once, as does SIGTERM; the end of input ends it once the answer to
// the last line has come. Each sends the disconnect command first. At a console Ctrl-C goes
// to the line (a TNC's command mode), not to vxq. A far end that never stops sending is shown
// a piece at a time between looks at the keys and the signals.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "autopilot/terminal.h"
#include "cli/verbs.h"
#include "core/settings_record.h"
#include "core/sjis.h"

namespace vxq::cli {

namespace {

constexpr const char* kUsage = "terminal [--connect]";
constexpr char kCommandKey = 0x1d;  // Ctrl-]
constexpr int kQuietMs = 2000;      // the silence that ends the output of the last command
// After the quit key or SIGTERM: what the disconnect command brings is shown this long at most.
constexpr auto kQuitShow = std::chrono::milliseconds(500);

std::atomic<int> interruptKeys{0};  // lock-free: safe to change in a signal handler
volatile sig_atomic_t stopRequested = 0;
void CountInterrupt(int) { interruptKeys.fetch_add(1); }
void RequestStop(int) { stopRequested = 1; }

void CatchSignals(bool console) {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGTERM, &action, nullptr);
  if (!console) sigaction(SIGINT, &action, nullptr);
  action.sa_handler = CountInterrupt;
  if (console) sigaction(SIGINT, &action, nullptr);
}

// Shows what arrives until the line has been quiet for `quietMs` or `limit` has passed, so
// that the answer to the last line of a pipe is not cut off.
void ShowUntilQuiet(Terminal& terminal, int quietMs, std::chrono::steady_clock::duration limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (terminal.IsOpen() && !stopRequested && std::chrono::steady_clock::now() < end) {
    pollfd line{terminal.Fd(), POLLIN, 0};
    if (!terminal.MoreWaiting() && poll(&line, 1, quietMs) <= 0) return;
    if (!terminal.Receive()) return;
  }
}

// The end of input: the answer to the last line, the disconnect command and its answer, each
// bounded by the receive time-out and cut short by SIGTERM. False when SIGTERM came first.
bool Finish(Terminal& terminal) {
  const auto limit = std::chrono::minutes(AppSettings().RcvTimeOut);
  ShowUntilQuiet(terminal, kQuietMs, limit);
  if (stopRequested) return false;
  terminal.TermDisconnect();
  ShowUntilQuiet(terminal, kQuietMs, limit);
  return true;
}

// The quit key or SIGTERM: the disconnect command at once, a glance at its answer.
void Quit(Terminal& terminal) {
  if (!terminal.IsOpen()) return;
  terminal.TermDisconnect();
  ShowUntilQuiet(terminal, static_cast<int>(kQuitShow.count()), kQuitShow);
}

// Sends the complete lines of `pending` (CR, LF or CR LF end a line); false when the user
// asked to quit.
bool SendLines(Terminal& terminal, std::string& pending) {
  size_t start = 0;
  for (size_t end; (end = pending.find_first_of("\r\n", start)) != std::string::npos;) {
    const std::string line = pending.substr(start, end - start);
    start = end + 1;
    if (pending[end] == '\r' && start < pending.size() && pending[start] == '\n') ++start;
    if (!line.empty() && line[0] == kCommandKey) {
      if (line.find_first_of("qQ") != std::string::npos) {
        pending.clear();
        return false;
      }
      continue;
    }
    terminal.SendLine(FromLocale(line));
  }
  pending.erase(0, start);
  return true;
}

int TerminalVerb(Invocation& inv) {
  if (WantsHelp(inv, kUsage,
                "Talks to the TNC or the BBS by hand: what arrives is shown, each line typed "
                "goes out with CR. --connect runs the connect script first. Ctrl-] then q (or "
                "the end of input) sends the disconnect command and ends"))
    return 0;
  bool connect = false;
  for (const std::string& arg : inv.args) {
    if (arg != "--connect") {
      PrintError(std::string("usage: vxq ") + kUsage);
      return 2;
    }
    connect = true;
  }
  StartEngine(inv);
  Terminal terminal;
  terminal.onDisplay = [](const std::string& text, bool) {
    const std::string shown = ToLocale(text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
  };
  switch (terminal.Open()) {
    case Terminal::Hold::Held:
      break;
    case Terminal::Hold::Busy:
      return 75;
    case Terminal::Hold::Failed:
      return 1;
  }
  const bool console = ::isatty(STDIN_FILENO);
  CatchSignals(console);
  if (connect && !terminal.TermConnect()) {
    terminal.Close();
    return 1;
  }
  std::string pending;
  bool finished = false;
  while (terminal.IsOpen() && !stopRequested) {
    for (int keys = interruptKeys.exchange(0); keys > 0; --keys) terminal.SendControl('\x03');
    pollfd fds[2] = {{terminal.Fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const bool more = terminal.MoreWaiting();
    if (poll(fds, 2, more ? 0 : -1) < 0) continue;  // a signal: looked at above
    if ((more || fds[0].revents != 0) && !terminal.Receive()) break;
    if (fds[1].revents == 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got > 0) {
      pending.append(buffer, static_cast<size_t>(got));
      if (SendLines(terminal, pending)) continue;
      break;  // the quit key
    }
    if (!pending.empty()) terminal.SendLine(FromLocale(pending));  // the last line, no end
    finished = Finish(terminal);
    break;
  }
  if (!finished) Quit(terminal);
  terminal.Close();
  return 0;
}

const Verb terminalVerb("terminal", kUsage, "talk to the TNC or the BBS by hand", TerminalVerb);

}  // namespace

}  // namespace vxq::cli

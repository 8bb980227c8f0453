/*
 * Carries the engine's user-interface calls to the console: panel texts and notices through Print,
 * messages and questions through PrintError, monitor text straight to stdout. MonitorChanged
 * remembers how far it has printed and whether a line is open, so each call adds only what is new.
 */
#include "cli/terminal_ui.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "cli/verbs.h"
#include "core/monitor.h"
#include "core/services.h"
#include "core/sjis.h"

namespace vxq::cli {

namespace {

const char* PanelName(Panel p) {
  switch (p) {
    case Panel::Info:
      return "info";
    case Panel::Rcv:
      return "rcv";
    case Panel::Title:
      return "title";
    case Panel::Call:
      return "call";
    case Panel::Atbbs:
      return "atbbs";
    case Panel::ToField:
      return "to";
    case Panel::StatusBar1:
      return "status";
  }
  return "?";
}

std::string Stamp() {
  const std::tm tm = LocalTime(Clk());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
  return stamp;
}

}  // namespace

std::string TerminalUi::StampedLines(const std::string& text) const {
  if (!timeStamps_) return text;
  const std::string stamp = Stamp();
  std::string out = stamp;
  for (size_t at = 0; at < text.size(); ++at) {
    out += text[at];
    // A newline at the very end starts no further line, so "a\nb\n" gets two stamps, not three.
    if (text[at] == '\n' && at + 1 < text.size()) out += stamp;
  }
  return out;
}

void TerminalUi::MessageBox(const std::string& text, BoxIcon, const std::string& title) {
  PrintError(title + ": " + text);
}

bool TerminalUi::Ask(const std::string& text, BoxIcon, const std::string& title) {
  PrintError(title + ": " + text + " [y/N]");
  // Without a terminal nothing is read, so text piped in for the verb is not eaten as an answer.
  // At a terminal, end of input leaves the answer empty, which counts as No.
  if (!::isatty(STDIN_FILENO)) {
    PrintError("(no terminal: answered No)");
    return false;
  }
  std::string answer;
  std::getline(std::cin, answer);
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

void TerminalUi::SetPanelText(Panel panel, const std::string& text) {
  if (text.empty()) return;
  Print(std::string("[") + PanelName(panel) + "] " + text);
}

void TerminalUi::MonitorChanged() {
  if (!showMonitor_) return;
  // Positions count from the first byte the monitor ever held. With 1000 bytes shown and 300
  // dropped, printing starts at 700 in the window text; with 1200 dropped it starts at 0, and the
  // 200 between are lost to the output.
  const MonitorText& m = Monitor();
  // Bytes dropped from the front of the window text are counted in DroppedFront.
  size_t start = monitorShown_ > m.DroppedFront() ? monitorShown_ - m.DroppedFront() : 0;
  if (start < m.Text().size()) {
    std::string text;
    const std::string stamp = timeStamps_ ? Stamp() : "";
    for (char c : m.Text().substr(start)) {
      // Dated at each line's start, the line a last piece left open included.
      if (monitorLineStart_) text += stamp;
      text += c;
      monitorLineStart_ = c == '\n';
    }
    std::fputs(ToLocale(text).c_str(), stdout);
    std::fflush(stdout);
  }
  monitorShown_ = m.DroppedFront() + m.Text().size();
}

void TerminalUi::ShowNotice(const std::string& text) { Print(text); }

void TerminalUi::EndProgram(int status) {
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace vxq::cli

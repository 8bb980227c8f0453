/*
 * Runs a hand-operated session over one Line and keeps a bounded text of it for display. Open
 * takes the line and sets TermBusy; bytes then arrive through Receive or, during the connect
 * sequence, through TermRcvStr, and both pass them to PrintTerminal and on to Append. Everything
 * sent goes through SendRaw, which clears unread_, so that a later TermWaitStr finds there only
 * what Receive took in since. A line that goes down ends in DropWhenDown, which prints the reason
 * and closes the port.
 */
#include "autopilot/terminal.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "autopilot/connect.h"
#include "autopilot/connect_script.h"
#include "core/log.h"
#include "core/monitor.h"
#include "core/services.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "link/link_device.h"

namespace vxq {

namespace {

constexpr Millis kWriteRetry{10};
constexpr const char* kEscape = "\x03\x03\x03";
constexpr size_t kReceivePiece = 4096;  // received bytes shown per look at the line
constexpr size_t kUnreadKept = 4096;    // what a receive step may still find of earlier text

// The first character boundary at or after `at`.
size_t BoundaryFrom(const std::string& text, size_t at) {
  // The walk starts at the front because a byte's role depends on the ones before it: with two
  // double-byte characters and `at` 3, i goes 0, 2, 4 and the result is 4. A lone lead byte at the
  // end would step past the text, hence the min below.
  size_t i = 0;
  while (i < at && i < text.size()) i += IsKanjiLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
  return std::min(i, text.size());
}

}  // namespace

Terminal::Terminal() : line_(std::make_unique<Line>()) {}

Terminal::Terminal(std::unique_ptr<Line> line) : line_(std::move(line)) {}

Terminal::~Terminal() { Close(); }

bool Terminal::KeepsConnection() { return StationDevice().HoldsConnection(); }

Terminal::Hold Terminal::Open() {
  Trace("TermOpen");
  if (IsOpen()) return Hold::Held;
  const Line* inUse = LineInUse();
  // ComActive alone does not refuse: it counts only when the line in use is another object than
  // this terminal's own.
  if (AppState().InComm || (AppState().ComActive && inUse && inUse != line_.get())) {
    Ui().MessageBox(Bilingual("現在転送中またはオートパイロット運用中です。ターミナルソフトの使用は"
                              "できません。",
                              "A forwarding or Auto Pilot run holds the line: the terminal cannot "
                              "be used now."),
                    BoxIcon::Exclamation, kBoxTitle);
    return Hold::Busy;
  }
  if (line_->ComOpen() != 0) return Hold::Failed;
  line_->DtrOn();
  // Set only after the port has opened, so a failed open does not keep the runs from starting.
  AppState().TermBusy = true;
  return Hold::Held;
}

void Terminal::Close() {
  if (IsOpen()) {
    line_->DtrOff();
    line_->ComClose();
  }
  // Cleared even when no port was open, so a second Close, as after a hang-up during
  // TermDisconnect, does no harm.
  AppState().TermBusy = false;
}

int Terminal::Fd() const { return line_->Port() ? line_->Port()->Fd() : -1; }

void Terminal::DropWhenDown() {
  LinkPort* port = line_->Port();
  // A missing port counts as down too; it just has no reason to show. A port that is still up
  // makes this call do nothing, so callers need not test first.
  if (port && !port->HungUp()) return;
  const std::string why = port ? port->HangUpReason() : std::string();
  PrintOwn(Bilingual("\r*** 回線切断", "\r*** The line went down") +
           (why.empty() ? "" : " (" + why + ")") + "\r");
  Close();
}

bool Terminal::Receive() {
  LinkPort* port = line_->Port();
  if (!port) return false;
  std::string text;
  while (text.size() < kReceivePiece && port->InQueue() > 0) {
    const int byte = port->ReadByte();
    if (byte < 0) break;
    text.push_back(static_cast<char>(byte));
  }
  // What was read is shown before the hang-up is looked at, so the far end's last words stand
  // above the notice that the line went down.
  if (!text.empty()) {
    PrintTerminal(text);
    unread_ += text;
    if (unread_.size() > kUnreadKept) unread_.erase(0, unread_.size() - kUnreadKept);
  }
  if (port->HungUp()) {
    DropWhenDown();
    return false;
  }
  return true;
}

bool Terminal::MoreWaiting() const {
  LinkPort* port = line_->Port();
  return port && (port->InQueue() > 0 || port->HungUp());
}

void Terminal::SendRaw(const std::string& bytes) {
  LinkPort* port = line_->Port();
  if (!port) return;
  unread_.clear();  // the far end answers what comes now
  for (char c : bytes) {
    // The deadline is set anew for each byte: a slow line may take far longer than SendTimeOut
    // minutes for the whole text, as long as no single byte waits that long.
    const Millis deadline = Clk().Monotonic() + std::chrono::minutes(AppSettings().SendTimeOut);
    while (port->WriteByte(static_cast<unsigned char>(c)) != 0) {
      if (port->HungUp() || Clk().Monotonic() >= deadline) {
        PrintOwn(Bilingual("\r送信タイムアウト\r", "\rSend time-out\r"));
        DropWhenDown();
        return;
      }
      Pump().Wait(-1, kWriteRetry);
    }
  }
}

void Terminal::SendLine(const std::string& text) {
  // Asked before anything is sent or printed, because the typed text would itself become the last
  // line of the display.
  const bool secret = AwaitsPassword();
  SendRaw(text + "\r");
  PrintOwn((secret && !text.empty() ? std::string(kMaskedText) : text) + "\r");
}

bool Terminal::AwaitsPassword() const {
  // The last line with text: a prompt may or may not end its line.
  size_t end = display_.size();
  while (end > 0 && (display_[end - 1] == '\r' || display_[end - 1] == '\n')) --end;
  const size_t start = display_.rfind('\n', end == 0 ? 0 : end - 1);
  const std::string last = display_.substr(start == std::string::npos ? 0 : start + 1,
                                           end - (start == std::string::npos ? 0 : start + 1));
  // The mask of an earlier answer is not taken for a prompt. The line is passed as a receive step,
  // so typed lines and script steps are masked by the same test.
  return !last.empty() && last != kMaskedText && AsksPassword({"R", last});
}

void Terminal::SendControl(char code) { SendRaw(std::string(1, code)); }

std::string Terminal::TermRcvStr(int timeoutMinutes) {
  Trace("TermRcvStr");
  if (!IsOpen()) return TimeOutMark;
  const std::string text = line_->RcvStr(timeoutMinutes, false);
  if (text.empty() || HasTimeOutMark(text)) {
    // After a plain time-out the port is still up and this does nothing; the caller gets the mark
    // in both cases and tells them apart by IsOpen.
    DropWhenDown();
    return TimeOutMark;
  }
  PrintTerminal(text);
  return text;
}

bool Terminal::TermWaitStr(const std::string& target, int timeoutMinutes) {
  Trace("TermWaitStr");
  // Shown already: a telnet BBS greets the moment the line opens, before the connect button.
  const bool seen = unread_.find(target) != std::string::npos;
  // Used up by this one look: a second wait for the same target needs text that arrives afresh.
  unread_.clear();
  waitEnd_ = WaitEnd::Found;
  if (seen) return true;
  auto ended = [this](const std::string& text) {
    if (!HasTimeOutMark(text)) return false;
    // The stop is tested first, since StopConnect ends the wait by clearing ComActive and would
    // otherwise be reported as a time-out.
    waitEnd_ = stopping_ ? WaitEnd::Stopped : !IsOpen() ? WaitEnd::LineDown : WaitEnd::TimedOut;
    return true;
  };
  // The time-out applies to each line read, not to the whole wait, so a far end that keeps sending
  // other lines can stretch it.
  std::string text = TermRcvStr(timeoutMinutes);
  int read = 0;
  while (text.find(target) == std::string::npos) {
    if (ended(text)) return false;
    text = TermRcvStr(timeoutMinutes);
    if (ended(text)) return false;
    if (++read >= 11) {
      waitEnd_ = WaitEnd::TooManyLines;
      return false;
    }
  }
  return true;
}

std::string Terminal::WaitFailure(const std::string& target) const {
  const std::string minutes = std::to_string(std::max(AppSettings().RcvTimeOut, 1));
  switch (waitEnd_) {
    case WaitEnd::Stopped:
      return Bilingual("コネクト中止", "Connect stopped");
    case WaitEnd::LineDown:
      return Bilingual("コネクト失敗: 「", "Connect failed: the line went down waiting for \"") +
             target + Bilingual("」を待つうちに回線が切れました", "\"");
    case WaitEnd::TooManyLines:
      return Bilingual("コネクト失敗: 11 行のうちに「", "Connect failed: no \"") + target +
             Bilingual("」が来ません", "\" in 11 lines");
    case WaitEnd::TimedOut:
    case WaitEnd::Found:
      break;
  }
  return Bilingual("コネクト失敗: 「", "Connect failed: no \"") + target +
         Bilingual("」が ", "\" within ") + minutes +
         Bilingual(" 分待っても来ません", " min (the receive time-out)");
}

void Terminal::StopConnect() {
  stopping_ = true;
  AppState().ComActive = false;  // every wait of the line ends at its next look
}

bool Terminal::TermConnect() {
  Trace("TermConnect");
  stopping_ = false;
  const auto fail = [this](const std::string& why) {
    // A stop leaves the line as it was; the disconnect command then goes out as on a failure.
    if (stopping_) AppState().ComActive = IsOpen();
    stopping_ = false;
    // Disconnecting comes first, so that the reason for the failure stands last on the display.
    TermDisconnect();
    PrintOwn(why + "\r");
    return false;
  };
  // No line was taken here, so there is nothing to disconnect and `fail` is not used.
  if (Open() != Hold::Held) {
    PrintOwn(Bilingual("コネクト失敗", "Connect failed") + "\r");
    return false;
  }
  const DeviceModel device = StationDevice();
  if (device.TncInFront()) {
    SendRaw(std::string(kEscape) + "ECHO OFF\r");
    SendRaw(std::string(kEscape) + "AUTOLF OFF\r");
    SendRaw(std::string(kEscape) + "c\r");
    if (!TermWaitStr("Link", AppSettings().RcvTimeOut)) return fail(WaitFailure("Link"));
  } else if (device.WakesUp()) {
    // A direct line is woken up; a telnet BBS would count each empty line as a failed login.
    SendRaw("\r\r\r");
  }
  const std::string path = UserFile(kConnectScriptName);
  std::error_code ec;
  ConnectScript script;
  if (!std::filesystem::exists(path, ec) || !ReadConnectScript(path, script))
    return fail(
        Bilingual("コネクト失敗: 接続スクリプト CONNECT.VXQ がありません（設定 › 接続設定...）",
                  "Connect failed: no connect script CONNECT.VXQ (Setup > Connect "
                  "Method...)"));
  // Carries the password test from a receive step to the send step right after it: the real text
  // goes out, the mask is shown, and the following send is plain again.
  bool maskNext = false;
  for (const ConnectStep& step : script.steps) {
    if (step.Receives()) {
      if (!TermWaitStr(step.text, AppSettings().RcvTimeOut)) return fail(WaitFailure(step.text));
      maskNext = AsksPassword(step);
      continue;
    }
    SendRaw(step.text + "\r");
    PrintOwn((maskNext ? std::string(kMaskedText) : step.text) + "\r");
    maskNext = false;
  }
  PrintOwn(Bilingual("コネクト成功", "Connected") + "\r");
  return true;
}

void Terminal::TermDisconnect() {
  Trace("TermDisconnect");
  if (!IsOpen()) {
    PrintOwn(Bilingual("\r*** 回線断: つながっていません\r", "\r*** Disconnect: not connected\r"));
    return;
  }
  const DeviceModel device = StationDevice();
  if (device.TncInFront()) {
    SendRaw(std::string(kEscape) + "D\r");
    PrintOwn(Bilingual("\r*** 回線断: TNC に D を送りました\r",
                       "\r*** Disconnect: D sent to the TNC\r"));
    return;
  }
  SendRaw("*** DISCONNECTED\r\n");
  if (device.kind == DeviceKind::Tcp) {
    // Closing the socket is what ends a telnet connection; let the line go out first.
    const Millis deadline = Clk().Monotonic() + std::chrono::seconds(2);
    // IsOpen is tested at every turn, before Port() is used, as the port may be gone after a wait.
    // The two-second limit keeps a stalled link from holding up the disconnect.
    while (IsOpen() && line_->Port()->OutQueue() > 0 && Clk().Monotonic() < deadline)
      Pump().Wait(-1, kWriteRetry);
    Receive();
    Close();
    PrintOwn(Bilingual("\r*** 回線断: 接続を閉じました\r",
                       "\r*** Disconnected: the connection is closed\r"));
    return;
  }
  PrintOwn(Bilingual("\r*** 回線断: *** DISCONNECTED を送りました\r",
                     "\r*** Disconnect: *** DISCONNECTED sent\r"));
}

void Terminal::PrintTerminal(const std::string& received) {
  // Marks how far the work got, 10, 20 or 30, for the error report below.
  int statement = 10;
  try {
    std::string shown = ShowControls(NormaliseLineEnds(carry_ + received));
    carry_.clear();
    statement = 20;
    if (EndsWithLoneLead(shown)) {
      // A text ending in the lead byte 0x83 leaves it here; when the next one starts with 0x41,
      // the two are joined in front and shown as one character.
      carry_ = shown.substr(shown.size() - 1);
      shown.pop_back();
    }
    statement = 30;
    Append(shown);
  } catch (const std::exception& e) {
    ShowFailed("PrintTerminal", e, statement, received);
  }
}

void Terminal::PrintOwn(const std::string& text) { Append(NormaliseLineEnds(text)); }

void Terminal::Append(const std::string& shown) {
  bool reset = false;
  // Names make received text longer than it came: drop as often as it takes.
  while (!display_.empty() && display_.size() + shown.size() >= kTerminalBound) {
    // With 29990 bytes shown and 20 to come, the sum of 30010 reaches the bound and 3000 bytes go,
    // or 3001 when the cut would split a character. The loop also ends at an empty display, so a
    // text longer than the bound is still appended whole.
    display_.erase(0, BoundaryFrom(display_, kTerminalDrop));
    reset = true;
  }
  try {
    display_ += shown;
  } catch (const std::bad_alloc&) {
    // The insertion failed: the display starts afresh and the text is dropped.
    display_.clear();
    // The reset makes the listener show the emptied display anew instead of keeping text that is
    // no longer held here.
    if (onDisplay) onDisplay({}, true);
    return;
  }
  if (onDisplay) onDisplay(shown, reset);
}

}  // namespace vxq

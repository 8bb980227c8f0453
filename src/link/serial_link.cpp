#include "link/serial_link.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include "compose/monitor.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/agw_port.h"
#include "link/serial_port.h"
#include "link/tcp_port.h"

namespace vxq {

namespace {

constexpr Millis kMinute{60000};
// A far end that streams without a line end (or a garbled line) comes back in pieces of
// this size, so nothing grows without bound.
constexpr size_t kMaxPiece = 8192;
// A wait sleeps at most this long at a time, so carrier loss and a forced stop made by a
// window event are seen promptly whatever the event loop does (and a test clock moves in
// steps no coarser than this).
constexpr Millis kSlice{100};
// The pause before a byte that the line refused (transmit queue full) is offered again.
constexpr Millis kRetry{10};

std::unique_ptr<LinkPort> port;
PortFactory factory;
bool droppedByHangUp = false;

std::string PortNumber() { return std::to_string(AppSettings().Port); }

// A network link names its address and the reason, never a COM port.
std::string NetworkFailureText(const OpenResult& r) {
  std::string why = r.reason;
  if (why.empty() && r.code == kOpenBadName)
    why = Bilingual("アドレスが正しくありません", "not a valid address");
  if (why.empty()) why = std::strerror(r.hostError != 0 ? r.hostError : ECONNREFUSED);
  return Bilingual("接続できません ", "Cannot connect to ") + LinkDevice() + " (" + why + ")";
}

std::string OpenFailureText(int code, int hostError) {
  switch (code) {
    case -1:
      return "Device name invalidity. COM:" + PortNumber();
    case -12:
      return "No support speed. COM:" + PortNumber();
    case -11:
      return "No support data-size. COM:" + PortNumber();
    case -5:
      return "Default parameter error COM:" + PortNumber();
    case -10:
      return "No port COM:" + PortNumber();
    case -4:
      return "Communication buffer can't be secured. COM:" + PortNumber();
    case -3:
      if (hostError == 0) return "Can't open port. COM:" + PortNumber();
      break;
    case -2:
      return "Port all ready open. COM:" + PortNumber();
    case kOpenSetupFailed:
      return "Can't initialization COM:" + PortNumber();
    default:
      break;
  }
  // A host error with no code of its own (permission denied, ...): its number, negated as
  // the codes of the table are.
  int shown = hostError != 0 ? -hostError : code;
  return "Undefined error COM:" + PortNumber() + "Error Code" + std::to_string(shown);
}

std::unique_ptr<LinkPort> OpenDevice(OpenResult& r) {
  std::unique_ptr<LinkPort> p;
  std::string host, service;
  AgwDevice agw;
  const std::string device = LinkDevice();
  const long connectMs = std::max(AppSettings().RcvTimeOut, 1) * kMinute.count();
  if (IsAgwLink()) {
    if (ParseAgwDevice(device, agw))
      p = AgwPort::Open(agw, device, AppSettings().MyCall, AppSettings().PacLen, connectMs, r);
    else
      r.code = kOpenBadName;
  } else if (IsTcpLink()) {
    if (ParseTcpDevice(device, host, service))
      p = TcpPort::Open(host, service, connectMs, r);
    else
      r.code = kOpenBadName;
  } else if (device.empty()) {
    r.code = kOpenBadName;
  } else {
    p = SerialPort::Open(device, AppSettings().Baud, AppSettings().XFlow, r);
  }
  return p;
}

// The line went down under us: log it once and close, so that no wait polls a dead
// descriptor; from here on the waits behave as after a forced stop.
void DropLine() {
  std::string why = port ? port->HangUpReason() : std::string();
  droppedByHangUp = true;
  const std::string text = ToSjis("回線切断") + " (" + why + ")";
  LogLine(text);
  PrtInfo(text + "\r\n");
  ComClose();
}

// Whether the line can still be used; notices a hang-up.
bool Active() {
  if (AppState().ComActive && port && port->HungUp()) DropLine();
  return AppState().ComActive && port != nullptr;
}

// Whether a byte other than LF is waiting. LFs are dropped by the line assembly anyway; the
// one left behind by the last line's CR LF must not count as input.
bool InputWaiting() {
  while (port->PeekByte() == '\n') port->ReadByte();
  return port->InQueue() > 0;
}

enum class Waited { Input, Deadline, Stopped };

// Sleeps until input is waiting, the deadline passes or the line is gone.
Waited WaitInput(Millis deadline) {
  for (;;) {
    if (!Active()) return Waited::Stopped;
    if (InputWaiting()) return Waited::Input;
    if (!Active()) return Waited::Stopped;  // the look at the line found it hung up
    Millis now = Clk().Monotonic();
    if (now >= deadline) return Waited::Deadline;
    Pump().Wait(port->Fd(), std::min(deadline - now, kSlice));
  }
}

Millis MinutesFromNow(int minutes) { return Clk().Monotonic() + std::max(minutes, 1) * kMinute; }

std::string RcvStrBody(int timeoutMinutes, bool log) {
  // A far end that never pauses keeps input waiting, so the waits below never sleep: the
  // window events (the abort button) and the time limit get their turn here, once a piece.
  Pump().RunPending();
  if (!AppState().ComActive) {
    LogLine(ToSjis("強制終了"));
    return TimeOutMark;
  }
  const Millis firstDeadline = MinutesFromNow(timeoutMinutes);
  std::string text;
  for (;;) {
    if (!Active()) return TimeOutMark;
    if (port->InQueue() > 0) {
      int byte = port->ReadByte();
      if (byte == '\n') continue;
      text.push_back(static_cast<char>(byte));
      if (byte != '\r' && text.size() >= kMaxPiece) {
        if (log) PrtInfo(text);
        return text;
      }
      if (byte == '\r') {
        text.push_back('\n');
        if (log) {
          PrtInfo(text);
          LogLine("Recive>" + text);
        }
        return text;
      }
      continue;
    }
    if (text.empty()) {
      // Nothing yet but dropped LFs: still the first wait, so that a silent line times out
      // instead of giving an empty fragment.
      if (WaitInput(firstDeadline) != Waited::Input) return TimeOutMark;
      continue;
    }
    Waited w = WaitInput(Clk().Monotonic() + kLineSilence);
    if (w == Waited::Stopped) return TimeOutMark;
    if (w == Waited::Deadline) {
      // A prompt without a line end ("F>"): shown, but not logged.
      if (log) PrtInfo(text);
      return text;
    }
  }
}

// Waits while the line still holds bytes it took, at most SendTimeOut; false after the time-out.
bool AwaitSent() {
  const Millis deadline = MinutesFromNow(AppSettings().SendTimeOut);
  while (Active() && port->OutQueue() > 0) {
    if (Clk().Monotonic() >= deadline) {
      PrtInfo(ToSjis("送信タイムアウト"));
      return false;
    }
    Pump().Wait(-1, kRetry);
  }
  return true;
}

Millis SendDelayTime() {
  int counts = AppSettings().SendDelay;
  if (counts <= 0) return Millis(0);
  return Millis((counts + 999) / 1000);
}

}  // namespace

std::string LinkDevice() {
  if (!AppSettings().Device.empty()) return AppSettings().Device;
  if (AppSettings().Port < 1) return "";
  return "/dev/ttyS" + std::to_string(AppSettings().Port - 1);
}

bool IsTcpLink() { return AppSettings().Device.rfind("tcp:", 0) == 0; }

bool IsAgwLink() { return AppSettings().Device.rfind("agw:", 0) == 0; }

LinkPort* ComPort() { return port.get(); }

void SetPortFactory(PortFactory f) { factory = std::move(f); }

int ComOpen() {
  Trace("ComOpen");
  if (port) ComClose();
  OpenResult r;
  int code = 0, hostError = 0;
  // Active while opening, so that the abort button can end a slow TCP connect.
  AppState().ComActive = true;
  if (factory) {
    port = factory(code, hostError);
  } else {
    port = OpenDevice(r);
    code = r.code;
    hostError = r.hostError;
  }
  if (port && !AppState().ComActive) {
    port->Close();
    port.reset();
  }
  if (!port && !AppState().ComActive) {
    LogLine(ToSjis("強制終了"));
    ComClose();
    return -1;
  }
  if (!port) {
    if (code == 0) code = kOpenCantOpen;
    r.code = static_cast<OpenCode>(code);
    r.hostError = hostError;
    Ui().MessageBox(IsAgwLink() ? NetworkFailureText(r) : OpenFailureText(code, hostError),
                    BoxIcon::Exclamation, kBoxTitle);
    ComClose();
    return -1;
  }
  droppedByHangUp = false;
  AppState().ComActive = true;
  AppState().ComOpen = true;
  return 0;
}

int ComClose() {
  Trace("ComClose");
  int r = 0;
  if (port) {
    r = port->Close();
    port.reset();
  }
  AppState().ComActive = false;
  AppState().ComOpen = false;
  return r;
}

void DtrOn() {
  Trace("DtrOn");
  if (port) port->SetDtr(true);
}

void DtrOff() {
  Trace("DtrOff");
  if (port) port->SetDtr(false);
}

void FlushReceive() {
  if (port) port->FlushInput();
}

std::string RcvStr(int timeoutMinutes, bool log) {
  Trace("RcvStr");
  try {
    return RcvStrBody(timeoutMinutes, log);
  } catch (const std::system_error& e) {
    ErrorProc("RcvStr", e.code().value(), 10, e.what());
    LogErrorLine("RcvStr", e.code().value(), 10);
  } catch (const std::exception& e) {
    ErrorProc("RcvStr", 0, 10, e.what());
    LogErrorLine("RcvStr", 0, 10);
  }
  return "";
}

std::string RcvLine(int timeoutMinutes, bool log) {
  Trace("RcvLine");
  std::string result, piece;
  while (piece.find('\r') == std::string::npos && result.size() < kMaxPiece) {
    piece = RcvStr(timeoutMinutes, log);
    // An empty piece means an error was reported: the line is over, as after a time-out.
    if (piece == TimeOutMark || piece.empty()) return TimeOutMark;
    result += piece;
  }
  return result;
}

std::string SendStr(const std::string& text, int escape, bool log) {
  return SendStrShown(text, escape, log, text);
}

std::string SendStrShown(const std::string& text, int escape, bool log, const std::string& shown) {
  Trace("SendStr");
  if (!AppState().ComActive) {
    LogLine(ToSjis("強制終了"));
    return TimeOutMark;
  }
  std::string result;
  if (Active() && InputWaiting()) result = RcvStr(AppSettings().RcvTimeOut, true);

  const std::string prefix = escape != 0 ? "\x03\x03\x03" : "";
  std::string line = prefix + text;
  if (!AwaitSent()) return TimeOutMark;

  line += '\r';
  const Millis pause = SendDelayTime();
  for (char c : line) {
    Millis deadline = MinutesFromNow(AppSettings().SendTimeOut);
    for (;;) {
      if (!Active() || Clk().Monotonic() >= deadline) {
        // After a hang-up the log and the monitor already say why.
        if (!droppedByHangUp || AppState().ComActive)
          PrtInfo(ToSjis("送信タイムアウト(CTS-OFF)") + "\r\n");
        return TimeOutMark;
      }
      Pump().RunPending();
      if (port->WriteByte(static_cast<unsigned char>(c)) == 0) break;
      Pump().Wait(-1, kRetry);
    }
    if (pause.count() > 0) Pump().Wait(-1, pause);
  }
  if (log) {
    const std::string logged = prefix + shown + "\r";
    PrtInfo(logged);
    LogLine("SEND>" + logged);
  }
  return result;
}

bool SendDrain() {
  Trace("SendDrain");
  return AwaitSent();
}

bool InputWithin(Millis wait) {
  return AppState().ComActive && port && WaitInput(Clk().Monotonic() + wait) == Waited::Input;
}

std::string WaitStr(const std::string& target, int timeoutMinutes) {
  Trace("WaitStr");
  std::string line = RcvStr(timeoutMinutes, true);
  int count = 0;
  while (line.find(target) == std::string::npos) {
    line = RcvStr(timeoutMinutes, true);
    if (HasTimeOutMark(line)) return TimeOutMark;
    if (++count == 51) return TimeOutMark;
  }
  return line;
}

}  // namespace vxq

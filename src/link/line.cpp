#include "link/line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include "config/settings.h"
#include "core/log.h"
#include "core/monitor.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/agw_port.h"
#include "link/kiss_port.h"
#include "link/link_device.h"
#include "link/modem_io.h"
#include "link/net_open_error.h"
#include "link/serial_port.h"
#include "link/tcp_port.h"

namespace vxq {

namespace {

constexpr Millis kMinute{60000};
// A wait sleeps at most this long at a time, so carrier loss and a forced stop made by a
// window event are seen promptly whatever the event loop does (and a test clock moves in
// steps no coarser than this).
constexpr Millis kSlice{100};
// The pause before a byte that the line refused (transmit queue full) is offered again.
constexpr Millis kRetry{10};

Line* inUse = nullptr;

std::string PortNumber() { return std::to_string(AppSettings().Port); }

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

// The COM texts name a port number the host does not have: the device as it is written, and
// the system's reason, follow ("No port COM:1: /dev/ttyUSB9 (No such file or directory)").
std::string SerialOpenFailureText(const DeviceModel& device, int code, int hostError) {
  std::string text = OpenFailureText(code, hostError);
  if (!device.SerialDevice()) return text;
  text += ": " + FromLocale(device.path);
  if (hostError != 0 && code != kOpenAlreadyOpen)
    text += " (" + FromLocale(std::strerror(hostError)) + ")";
  return text;
}

long ConnectMs() { return std::max(AppSettings().RcvTimeOut, 1) * kMinute.count(); }

// How each kind of device opens.
using KindOpener = std::unique_ptr<LinkPort> (*)(const DeviceModel& d, OpenResult& r);

std::unique_ptr<LinkPort> OpenSerial(const DeviceModel& d, OpenResult& r) {
  return SerialPort::Open(d.path, AppSettings().Baud, AppSettings().XFlow, r);
}

std::unique_ptr<LinkPort> OpenTcp(const DeviceModel& d, OpenResult& r) {
  return TcpPort::Open(d.host, d.service, ConnectMs(), r);
}

std::unique_ptr<LinkPort> OpenAgw(const DeviceModel& d, OpenResult& r) {
  const AgwDevice agw{d.host, d.service, d.channel};
  return AgwPort::Open(agw, d.text, AppSettings().MyCall, AppSettings().PacLen, ConnectMs(), r);
}

std::unique_ptr<LinkPort> OpenKiss(const DeviceModel& d, OpenResult& r) {
  const Settings& s = AppSettings();
  Ax25Params ax25;
  ax25.maxFrame = s.MaxFrame;
  ax25.pacLen = s.PacLen;
  ax25.frack = Millis(1000L * s.Frack);
  ax25.retry = s.Retry;
  ax25.resptime = Millis(100L * s.Resptime);
  ax25.check = Millis(10000L * s.Check);
  const KissParams kiss{s.TxDelay, s.Persist, s.SlotTime, s.TxTail, s.FullDup == 1};
  return KissPort::Open(d, s.MyCall, ax25, kiss, s.Baud, ConnectMs(), r);
}

// By DeviceKind.
constexpr KindOpener kOpeners[] = {OpenSerial, OpenTcp, OpenAgw, OpenKiss};

std::unique_ptr<LinkPort> OpenDevice(OpenResult& r) {
  const DeviceModel d = StationDevice();
  if (!d.Valid()) {
    r.code = kOpenBadName;
    return nullptr;
  }
  return kOpeners[static_cast<int>(d.kind)](d, r);
}

Millis MinutesFromNow(int minutes) { return Clk().Monotonic() + std::max(minutes, 1) * kMinute; }

Millis SendDelayTime() {
  int counts = AppSettings().SendDelay;
  if (counts <= 0) return Millis(0);
  return Millis((counts + 999) / 1000);
}

}  // namespace

// The line went down under us: log it once and close, so that no wait polls a dead
// descriptor; from here on the waits behave as after a forced stop.
void Line::DropLine() {
  std::string why = port_ ? port_->HangUpReason() : std::string();
  droppedByHangUp_ = true;
  const std::string text = ToSjis("回線切断") + " (" + why + ")";
  LogLine(text);
  PrtInfo(text + "\r\n");
  // A modem says which end it was: the far station's disconnect, or its own retry-out.
  if (StationDevice().DrainsBeforeDrop()) NoteLineDown(why);
  ComClose();
}

// Whether the line can still be used; notices a hang-up.
bool Line::Active() {
  if (AppState().ComActive && port_ && port_->HungUp()) DropLine();
  return AppState().ComActive && port_ != nullptr;
}

// Whether a byte other than LF is waiting. LFs are dropped by the line assembly anyway; the
// one left behind by the last line's CR LF must not count as input.
bool Line::InputWaiting() {
  // A flood of them is taken a piece at a time, so that the caller's deadline still counts.
  for (size_t dropped = 0; dropped < kMaxPiece; ++dropped) {
    const int byte = port_->PeekByte();
    if (byte != '\n' && byte != '\0') return byte >= 0;
    port_->ReadByte();
  }
  return false;
}

// Sleeps until input is waiting, the deadline passes or the line is gone.
Line::Waited Line::WaitInput(Millis deadline) {
  for (;;) {
    if (!Active()) return Waited::Stopped;
    if (InputWaiting()) return Waited::Input;
    if (!Active()) return Waited::Stopped;  // the look at the line found it hung up
    Millis now = Clk().Monotonic();
    if (now >= deadline) return Waited::Deadline;
    Pump().Wait(port_->Fd(), std::min(deadline - now, kSlice));
  }
}

std::string Line::RcvStrBody(int timeoutMinutes, bool log, std::optional<std::string_view> until) {
  // A far end that never pauses keeps input waiting, so the waits below never sleep: the
  // window events (the abort button) and the time limit get their turn here, once a piece.
  Pump().RunPending();
  if (!AppState().ComActive) {
    LogLine(ToSjis("強制終了"));
    return TimeOutMark;
  }
  const Millis firstDeadline = MinutesFromNow(timeoutMinutes);
  std::string text;
  size_t dropped = 0;
  for (;;) {
    if (!Active()) return TimeOutMark;
    if (port_->InQueue() > 0) {
      int byte = port_->ReadByte();
      if ((byte == '\n' || byte == '\0') && ++dropped % kMaxPiece == 0) {
        // A far end that sends nothing but these never pauses: the deadlines still count.
        if (!text.empty()) return text;
        if (Clk().Monotonic() >= firstDeadline) return TimeOutMark;
        Pump().RunPending();
        continue;
      }
      // LF is dropped (CR ends a line and gets its own LF). So is NUL: a telnet CR comes as
      // CR NUL, no BBS text holds one, and four of them in a row would read as the
      // time-out mark, failing every later visit at the same message.
      if (byte == '\n' || byte == '\0') continue;
      text.push_back(static_cast<char>(byte));
      if (byte != '\r' && (text.size() >= kMaxPiece || (until && port_->InQueue() == 0 &&
                                                        text.find(*until) != std::string::npos))) {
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

std::string LinkDevice() { return StationDevice().text; }

Line::Line() : open_(OpenDevice) {}

Line::Line(PortOpener open) : open_(std::move(open)) {}

Line::Line(std::unique_ptr<LinkPort> port) {
  auto given = std::make_shared<std::unique_ptr<LinkPort>>(std::move(port));
  open_ = [given](OpenResult& r) -> std::unique_ptr<LinkPort> {
    if (!*given) r.code = kOpenAlreadyOpen;
    return std::move(*given);
  };
}

Line::~Line() {
  if (port_) ComClose();
  if (inUse == this) inUse = nullptr;
}

Line* LineInUse() { return inUse; }

int Line::ComOpen() {
  Trace("ComOpen");
  if (port_) ComClose();
  OpenResult r;
  // Active while opening, so that the abort button can end a slow TCP connect.
  AppState().ComActive = true;
  inUse = this;
  port_ = open_(r);
  if (port_ && !AppState().ComActive) {
    port_->Close();
    port_.reset();
  }
  if (!port_ && !AppState().ComActive) {
    LogLine(ToSjis("強制終了"));
    ComClose();
    return -1;
  }
  if (!port_) {
    if (r.code == kOpenOk) r.code = kOpenCantOpen;
    const DeviceModel device = StationDevice();
    const std::string text = device.NetworkLink()
                                 ? NetOpenFailureText(device.text, r.code, r.hostError, r.reason)
                                 : SerialOpenFailureText(device, r.code, r.hostError);
    Ui().MessageBox(text, BoxIcon::Stop, kBoxTitle);
    RecordRunFailure(Bilingual("回線オープン", "opening the line"), text);
    ComClose();
    return -1;
  }
  droppedByHangUp_ = false;
  AppState().ComActive = true;
  AppState().ComOpen = true;
  return 0;
}

int Line::ComClose() {
  Trace("ComClose");
  int r = 0;
  if (port_) {
    r = port_->Close();
    port_.reset();
  }
  AppState().ComActive = false;
  AppState().ComOpen = false;
  return r;
}

void Line::DtrOn() {
  Trace("DtrOn");
  if (port_) port_->SetDtr(true);
}

void Line::DtrOff() {
  Trace("DtrOff");
  if (port_) port_->SetDtr(false);
}

void Line::FlushReceive() {
  if (port_) port_->FlushInput();
}

std::string Line::RcvStr(int timeoutMinutes, bool log) {
  Trace("RcvStr");
  return Receive(timeoutMinutes, log, std::nullopt);
}

std::string Line::Receive(int timeoutMinutes, bool log, std::optional<std::string_view> until) {
  boundReached.clear();
  try {
    std::string received = RcvStrBody(timeoutMinutes, log, until);
    if (!HasTimeOutMark(received)) NoteReceivedLine(received);
    return received;
  } catch (const std::system_error& e) {
    ErrorProc("RcvStr", e.code().value(), 10, e.what());
    LogErrorLine("RcvStr", e.code().value(), 10);
  } catch (const std::exception& e) {
    ErrorProc("RcvStr", 0, 10, e.what());
    LogErrorLine("RcvStr", 0, 10);
  }
  return "";
}

std::string Line::RcvLine(int timeoutMinutes, bool log) {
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

std::string Line::SendStr(const std::string& text, int escape, bool log) {
  return SendStrShown(text, escape, log, text);
}

bool Line::SendDrain() {
  const Millis deadline = MinutesFromNow(AppSettings().SendTimeOut);
  boundReached.clear();
  while (Active() && port_->OutQueue() > 0) {
    // A far end that never stops sending fills the port's bound before its acknowledgements
    // can be read: no use waiting the time-out out.
    if (port_->ReceiveFull()) {
      boundReached = Bilingual("", "unread input at its bound of ") + std::to_string(kMaxUnread) +
                     Bilingual(" バイトまで未読の受信がたまりました", " bytes while sending");
    }
    if (!boundReached.empty() || Clk().Monotonic() >= deadline) {
      PrtInfo(ToSjis("送信タイムアウト"));
      return false;
    }
    Pump().Wait(-1, kRetry);
  }
  return Active();
}

std::string Line::SendStrShown(const std::string& text, int escape, bool log,
                               const std::string& shown) {
  Trace("SendStr");
  if (!AppState().ComActive) {
    LogLine(ToSjis("強制終了"));
    return TimeOutMark;
  }
  std::string result;
  // What is waiting is taken as it stands: a prompt without a line end ("cmd:" of a TNC) is
  // not waited on for the second of silence that would end it as a fragment.
  if (Active() && InputWaiting()) result = Receive(AppSettings().RcvTimeOut, true, "");

  const std::string prefix = escape != 0 ? "\x03\x03\x03" : "";
  std::string line = prefix + text;
  if (!SendDrain()) return TimeOutMark;

  line += '\r';
  if (!SendRaw(line)) return TimeOutMark;
  if (log) {
    const std::string logged = prefix + shown + "\r";
    PrtSent(logged);
    LogLine("SEND>" + logged);
  }
  return result;
}

// Each byte handed to the port, waiting while it refuses (the far side holds us) at most
// `SendTimeOut` a byte.
bool Line::SendRaw(std::string_view bytes) {
  const Millis pause = SendDelayTime();
  for (char c : bytes) {
    Millis deadline = MinutesFromNow(AppSettings().SendTimeOut);
    for (;;) {
      if (!Active() || Clk().Monotonic() >= deadline) {
        // After a hang-up the log and the monitor already say why.
        if (!droppedByHangUp_ || AppState().ComActive)
          PrtInfo(ToSjis("送信タイムアウト(CTS-OFF)") + "\r\n");
        return false;
      }
      Pump().RunPending();
      if (port_->WriteByte(static_cast<unsigned char>(c)) == 0) break;
      Pump().Wait(-1, kRetry);
    }
    if (pause.count() > 0) Pump().Wait(-1, pause);
  }
  return true;
}

bool Line::SendBytes(std::string_view bytes) {
  Trace("SendBytes");
  if (!AppState().ComActive) {
    LogLine(ToSjis("強制終了"));
    return false;
  }
  if (!SendDrain() || !SendRaw(bytes)) return false;
  // A port may hold bytes until a CR comes (a TCP link gathers a line into one segment): the
  // last block has none.
  port_->OutQueue();
  return true;
}

bool Line::RcvBytes(std::string& out, size_t max, int timeoutMinutes) {
  Trace("RcvBytes");
  out.clear();
  Pump().RunPending();
  const Millis deadline = MinutesFromNow(timeoutMinutes);
  for (;;) {
    if (!Active()) return false;
    // Every byte counts here: not the line assembly's dropping of LF and NUL.
    while (out.size() < max && port_->InQueue() > 0)
      out.push_back(static_cast<char>(port_->ReadByte()));
    if (!out.empty()) return true;
    const Millis now = Clk().Monotonic();
    if (now >= deadline) return false;
    Pump().Wait(port_->Fd(), std::min(deadline - now, kSlice));
  }
}

bool Line::InputWithin(Millis wait) {
  return AppState().ComActive && port_ && WaitInput(Clk().Monotonic() + wait) == Waited::Input;
}

std::string Line::WaitStr(const std::string& target, int timeoutMinutes) {
  Trace("WaitStr");
  return Wait(target, timeoutMinutes, false);
}

std::string Line::WaitText(const std::string& target, int timeoutMinutes) {
  Trace("WaitStr");
  return Wait(target, timeoutMinutes, true);
}

std::string Line::Wait(const std::string& target, int timeoutMinutes, bool early) {
  const std::optional<std::string_view> until =
      early ? std::optional<std::string_view>(target) : std::nullopt;
  std::string line = Receive(timeoutMinutes, true, until);
  // A first read that timed out ends the wait: one more read would double the time-out.
  if (HasTimeOutMark(line)) return TimeOutMark;
  int count = 0;
  while (line.find(target) == std::string::npos) {
    line = Receive(timeoutMinutes, true, until);
    if (HasTimeOutMark(line)) return TimeOutMark;
    if (++count == kWaitLines) {
      boundReached =
          LinesWithout(ToSjis("「") + target + ToSjis("」"), "\"" + target + "\"", kWaitLines);
      return TimeOutMark;
    }
  }
  return line;
}

std::string LinesWithout(const std::string& whatJa, const std::string& whatEn, int lines) {
  const std::string n = std::to_string(lines);
  if (AppState().LanguageEnglish == 1) return n + " lines without " + whatEn;
  return whatJa + ToSjis("のない行が ") + n + ToSjis(" 行続きました");
}

std::string LinesWithoutFor(const std::string& whatJa, const std::string& whatEn, int minutes) {
  const std::string n = std::to_string(minutes);
  if (AppState().LanguageEnglish == 1)
    return "lines without " + whatEn + " for " + n + (minutes == 1 ? " minute" : " minutes");
  return n + ToSjis(" 分間") + whatJa + ToSjis("のない行が続きました");
}

}  // namespace vxq

/*
 * Runs our AX.25 connection over a KISS TNC on a serial line or a TCP socket. Open checks the call
 * sign, opens the device and sends the TNC its parameters. After that Service passes received
 * bytes through the reader to the link, while frames the link sends are encoded into pending_,
 * which Flush pushes out. Close abandons a live connection before it gives up the descriptor.
 */
#include "link/kiss_port.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "config/settings.h"
#include "core/monitor.h"
#include "core/services.h"
#include "core/state.h"
#include "link/modem_io.h"
#include "link/serial_port.h"
#include "link/tcp_port.h"

namespace vxq {

namespace {

// With the monitor on, a frame of our connection: "> " heard, "< " sent.
void ShowFrame(const char* way, const Ax25Frame& f) {
  if (AppSettings().MonitorOn) PrtInfo(way + MonitorLine(f) + "\r\n");
}

}  // namespace

// The base is built before link_, so face_ exists when link_ takes it. The send callback holds
// `this`, so the object must stay where it was built.
KissPort::KissPort(int fd, std::unique_ptr<LinkPort> tty, const DeviceModel& device,
                   Ax25Address myCall, const Ax25Params& ax25)
    : ModemPort(link_, ax25.pacLen, fd, device.text),
      tty_(std::move(tty)),
      channel_(device.channel),
      link_(
          std::move(myCall), ax25, [this](const Ax25Frame& f) { SendAx25(f); }, face_) {}

KissPort::~KissPort() { Close(); }

std::unique_ptr<KissPort> KissPort::Open(const DeviceModel& device, const std::string& myCall,
                                         const Ax25Params& ax25, const KissParams& kiss,
                                         const std::string& baud, long timeoutMs,
                                         OpenResult& result) {
  result = {};
  // Checked before the device is touched, so a bad call sign opens nothing.
  const auto call = ParseCall(myCall);
  if (!call) {
    result.code = kOpenCantOpen;
    result.reason = Bilingual("自局コールサインが正しくありません: ", "not a call sign: ") + myCall;
    return nullptr;
  }
  int fd = -1;
  std::unique_ptr<LinkPort> tty;
  if (device.SerialDevice()) {
    tty = SerialPort::Open(device.path, device.baud.empty() ? baud : device.baud, kNoFlowControl,
                           result);
    if (!tty) return nullptr;
    fd = tty->Fd();
  } else {
    fd = ConnectSocket(device.host, device.service, timeoutMs, result);
    if (fd < 0) return nullptr;
  }
  std::unique_ptr<KissPort> port(new KissPort(fd, std::move(tty), device, *call, ax25));
  const struct {
    KissCommand command;
    int value;
  } kParams[] = {{kKissTxDelay, kiss.txDelay},
                 {kKissPersist, kiss.persist},
                 {kKissSlotTime, kiss.slotTime},
                 {kKissTxTail, kiss.txTail},
                 {kKissFullDuplex, kiss.fullDuplex ? 1 : 0}};
  // Each value travels as one byte: 300 goes out as 255, and 192 is escaped because it equals
  // FEND.
  for (const auto& p : kParams)
    port->pending_ += EncodeKiss(device.channel, p.command,
                                 std::string(1, static_cast<char>(std::clamp(p.value, 0, 255))));
  port->Flush();
  // A line that fails on this first write counts as a failed open; returning null destroys `port`,
  // whose destructor closes the descriptor.
  if (port->face_.Down()) {
    result.code = kOpenCantOpen;
    result.reason = port->face_.HangUpReason();
    return nullptr;
  }
  PrtInfo("KISS " + device.text + " TXDELAY " + std::to_string(kiss.txDelay) + " PERSIST " +
          std::to_string(kiss.persist) + " SLOTTIME " + std::to_string(kiss.slotTime) + " TXTAIL " +
          std::to_string(kiss.txTail) + " FULLDUP " + (kiss.fullDuplex ? "ON" : "OFF") + ": " +
          call->Text() + "\r\n");
  return port;
}

void KissPort::SendAx25(const Ax25Frame& f) {
  ShowFrame("< ", f);
  pending_ += EncodeKiss(channel_, kKissData, EncodeAx25(f));
}

void KissPort::Heard(const KissFrame& k) {
  if (k.port != channel_ || k.command != kKissData) return;
  const auto f = DecodeAx25(k.data);
  // Other stations' traffic and what is no frame are not ours.
  if (!f || !link_.ForUs(*f)) return;
  ShowFrame("> ", *f);
  link_.Receive(*f);
}

void KissPort::Service() {
  if (fd_ < 0) return;
  // Input comes first, so that acknowledgements already received count before the timers run;
  // Flush comes last, to send what this pass queued.
  TakeIn(
      [this](const char* data, size_t n) {
        reader_.Feed(data, n);
        while (auto frame = reader_.Next()) Heard(*frame);
      },
      Bilingual("TNC が接続を切りました", "the TNC closed the connection"));
  if (!face_.Down()) {
    link_.Service();
    face_.Service();
  }
  Flush();
}

void KissPort::SetDtr(bool on) {
  // Over TCP there is no DTR line, and the call does nothing.
  if (tty_) tty_->SetDtr(on);
}

int KissPort::Close() {
  if (fd_ < 0) return 0;
  // Whatever the state, the connection on the air does not outlive the line.
  if (!face_.Down()) link_.Abandon();
  // Must run while the descriptor is still open, or frames queued by Abandon could not leave.
  Flush();
  int r = 0;
  if (tty_) {
    r = tty_->Close();
  } else if (::close(fd_) != 0) {
    r = -errno;
  }
  // Marks the port closed, so that the destructor's Close after an explicit one returns 0 at once.
  fd_ = -1;
  return r;
}

}  // namespace vxq

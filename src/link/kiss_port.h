// A KISS TNC as a line: a soundcard modem's KISS port over TCP (kiss:HOST:PORT) or a TNC on a
// serial line or a pseudo-terminal (kiss:DEVICE[@BAUD]). The TNC only passes frames; the
// connection on the air is our own AX.25 (ax25_link.h), and the program sees the TNC-2 face
// (tnc2_face.h) in front of it, as on an AGW link.
//
// At the open the port sends the KISS parameters (TXDELAY, PERSIST, SLOTTIME, TXTAIL,
// FULLDUP) for a hardware TNC; a soundcard modem may ignore them. With the monitor on, each
// frame of our connection shows as one line ("JA1ABC>JA1BBS: <I C S0 R0> 128").
#pragma once

#include <memory>
#include <string>

#include "link/ax25_link.h"
#include "link/kiss_frame.h"
#include "link/link_device.h"
#include "link/modem_port.h"

namespace vxq {

// The KISS parameters, in the TNC's own units (10 ms for the times).
struct KissParams {
  int txDelay = 30;
  int persist = 63;
  int slotTime = 10;
  int txTail = 10;
  bool fullDuplex = false;
};

class KissPort final : public ModemPort {
 public:
  // Opens the TNC of `device` (a Kiss kind): the TCP connect waits through the event pump at
  // most `timeoutMs`; a serial device opens at `baud` (the device's own rate when it names
  // one).
  static std::unique_ptr<KissPort> Open(const DeviceModel& device, const std::string& myCall,
                                        const Ax25Params& ax25, const KissParams& kiss,
                                        const std::string& baud, long timeoutMs,
                                        OpenResult& result);
  ~KissPort() override;
  KissPort(const KissPort&) = delete;
  KissPort& operator=(const KissPort&) = delete;

  void SetDtr(bool on) override;
  int Close() override;

 private:
  KissPort(int fd, std::unique_ptr<LinkPort> tty, const DeviceModel& device, Ax25Address myCall,
           const Ax25Params& ax25);
  // Takes in what the TNC sent, runs the timers, pushes out what waits to be sent.
  void Service() override;
  void Heard(const KissFrame& frame);
  void SendAx25(const Ax25Frame& frame);

  std::unique_ptr<LinkPort> tty_;  // the serial device, when it is one (it owns fd_)
  int channel_;
  KissReader reader_;
  Ax25Link link_;
};

}  // namespace vxq

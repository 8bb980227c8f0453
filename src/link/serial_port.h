// A serial device (or a pseudo-terminal) over POSIX termios.
#pragma once

#include <memory>
#include <string>

#include "link/link_port.h"

namespace vxq {

// The line speed for a `Baud` text ("38400" ... "1200", and the 57600 and 115200 of a KISS
// TNC's own rate); 0 when it is not one of them.
unsigned BaudConstant(const std::string& baud);

// The `xflow` of a line without any handshake: a KISS TNC's binary frames (XON/XOFF would eat
// bytes, and many TNCs wire no CTS).
inline constexpr int kNoFlowControl = -1;

class SerialPort final : public FdPort {
 public:
  // Opens `path` exclusively (TIOCEXCL and a lock, so no second program of any kind talks on
  // the line at the same time) and configures it: speed, 8N1, raw, RTS/CTS when `xflow` is 0, none
  // for kNoFlowControl, XON/XOFF otherwise.
  static std::unique_ptr<SerialPort> Open(const std::string& path, const std::string& baud,
                                          int xflow, OpenResult& result);

  size_t InQueue() override;
  size_t OutQueue() override;
  void FlushInput() override;
  void SetDtr(bool on) override;
  int Close() override;

 private:
  explicit SerialPort(int fd) : FdPort(fd) {}
  // Carrier loss, where the device reports its carrier at all.
  void CheckCarrier();
  bool carrierSeen_ = false;
};

}  // namespace vxq

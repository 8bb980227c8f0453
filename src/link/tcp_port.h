// A TCP connection to a BBS's telnet port, used like a direct serial line. The far side's
// telnet option requests are refused ("won't"/"don't") and never reach the line; a 0xFF
// data byte travels doubled, as telnet wants. Bytes written one at a time collect in a
// transmit queue of our own that goes out at each CR (one segment a line, not one a byte).
#pragma once

#include <memory>
#include <string>

#include "core/clock.h"
#include "link/link_port.h"
#include "link/serial_port.h"

namespace vxq {

// A connected, non-blocking TCP socket, or -1 with `result` telling why. The connect waits
// through the event pump, at most `timeoutMs`; the abort button (ComActive cleared) ends it.
int ConnectSocket(const std::string& host, const std::string& port, long timeoutMs,
                  OpenResult& result);

class TcpPort final : public FdPort {
 public:
  // Connects to `host`:`port`; the connect waits through the event pump, at most
  // `timeoutMs`.
  static std::unique_ptr<TcpPort> Open(const std::string& host, const std::string& port,
                                       long timeoutMs, OpenResult& result);

  size_t OutQueue() override;
  int WriteByte(unsigned char byte) override;
  void SetDtr(bool) override {}
  int Close() override;

 protected:
  void Filter(const char* data, size_t n, std::string& out) override;

 private:
  explicit TcpPort(int fd) : FdPort(fd) {}
  void Refuse(unsigned char verb, unsigned char option);
  // Sends what the kernel takes now of the queued bytes.
  void FlushPending();

  static constexpr size_t kQueueSize = 20480;  // as the serial transmit queue
  // The longest a close waits for the far end to acknowledge what was sent.
  static constexpr Millis kCloseWait{2000};
  std::string pending_;

  enum class Telnet { Data, Iac, Verb, Sub, SubIac } state_ = Telnet::Data;
  unsigned char verb_ = 0;
};

}  // namespace vxq

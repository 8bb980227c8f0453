// A station behind a KISS TNC for the KISS link tests: the client opens the pseudo-terminal
// (Device() is "kiss:/dev/pts/N") as its KISS TNC, and the far station is an Ax25Peer. A
// scripted peer on top of it sees that station's data stream, as on a direct line.
#pragma once

#include <string>
#include <vector>

#include "link/kiss_frame.h"
#include "support/ax25_peer.h"
#include "support/peer_transport.h"

namespace vxq::test {

class KissStation final : public PeerTransport {
 public:
  explicit KissStation(const std::string& call = "JA1BBS") : station(call) {}

  std::string Device() const { return "kiss:" + pty_.SlavePath(); }
  int Fd() const override { return pty_.Fd(); }
  // The AX.25 connection is up.
  bool ClientPresent() override;
  // The client ended the connection after having made it.
  bool ClientGone() const override { return gone_; }
  std::string Read() override;
  // The station disconnects.
  void HangUp() override;

  Ax25Peer station;
  std::vector<KissFrame> parameters;  // the KISS commands other than data, in order

 protected:
  long WriteSome(const char* data, size_t n) override;

 private:
  void Pump();

  PtyTransport pty_;
  KissReader reader_;
  size_t taken_ = 0;  // of station.received
  bool gone_ = false;
};

}  // namespace vxq::test

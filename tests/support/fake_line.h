// A line double for the link tests: a socket pair whose one end ComOpen gets as its port and
// whose other end a scripted peer plays on. It records DTR and can refuse to send after a
// number of bytes (as a line held by CTS).
#pragma once

#include <cstddef>
#include <limits>
#include <memory>

#include "link/link_port.h"
#include "support/peer_transport.h"

namespace vxq::test {

struct FakeLineState {
  bool dtr = false;
  int dtrCalls = 0;
  size_t accept = std::numeric_limits<size_t>::max();  // bytes taken before refusing
  size_t sent = 0;
};

// Installs the factory: the next ComOpen gets the client end. Returns the peer's end.
// `state` must outlive the open port. Removed again by ~FakeLineInstall.
class FakeLineInstall {
 public:
  explicit FakeLineInstall(FakeLineState& state);
  ~FakeLineInstall();
  FakeLineInstall(const FakeLineInstall&) = delete;
  FakeLineInstall& operator=(const FakeLineInstall&) = delete;
  // The peer's end (once: the peer takes it over).
  std::unique_ptr<PeerTransport> TakePeerEnd() { return std::move(peer_); }

 private:
  std::unique_ptr<PeerTransport> peer_;
};

}  // namespace vxq::test

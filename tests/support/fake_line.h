// A line double for the link tests: a socket pair whose one end becomes a line's port and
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

// The two ends; `state` must outlive the client's port.
class FakeLine {
 public:
  explicit FakeLine(FakeLineState& state);
  FakeLine(const FakeLine&) = delete;
  FakeLine& operator=(const FakeLine&) = delete;
  // The client's end, for a Line (once).
  std::unique_ptr<LinkPort> TakeClientEnd() { return std::move(client_); }
  // The peer's end (once: the peer takes it over).
  std::unique_ptr<PeerTransport> TakePeerEnd() { return std::move(peer_); }

 private:
  std::unique_ptr<LinkPort> client_;
  std::unique_ptr<PeerTransport> peer_;
};

}  // namespace vxq::test

/*
 * Joins two ends through a non-blocking Unix socket pair, so what one writes the other reads,
 * while DTR changes and the byte count go into the caller's FakeLineState.
 */
#include "support/fake_line.h"

#include <sys/socket.h>

#include <stdexcept>

namespace vxq::test {

namespace {

class FakeLinePort final : public FdPort {
 public:
  FakeLinePort(int fd, FakeLineState& state) : FdPort(fd), state_(state) {}
  size_t OutQueue() override { return 0; }
  void SetDtr(bool on) override {
    state_.dtr = on;
    ++state_.dtrCalls;
  }
  int WriteByte(unsigned char byte) override {
    // With accept = 2 the third byte gets 1 and never reaches the socket; failed writes use up
    // none of the allowance.
    if (state_.sent >= state_.accept) return 1;
    int r = FdPort::WriteByte(byte);
    if (r == 0) ++state_.sent;
    return r;
  }

 private:
  FakeLineState& state_;
};

}  // namespace

FakeLine::FakeLine(FakeLineState& state) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
    throw std::runtime_error("no socket pair");
  peer_ = std::make_unique<SocketTransport>(fds[1]);
  client_ = std::make_unique<FakeLinePort>(fds[0], state);
}

}  // namespace vxq::test

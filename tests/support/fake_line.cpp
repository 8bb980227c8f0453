#include "support/fake_line.h"

#include <sys/socket.h>

#include <stdexcept>

#include "link/serial_link.h"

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
    if (state_.sent >= state_.accept) return 1;
    int r = FdPort::WriteByte(byte);
    if (r == 0) ++state_.sent;
    return r;
  }

 private:
  FakeLineState& state_;
};

}  // namespace

FakeLineInstall::FakeLineInstall(FakeLineState& state) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
    throw std::runtime_error("no socket pair");
  peer_ = std::make_unique<SocketTransport>(fds[1]);
  auto client =
      std::make_shared<std::unique_ptr<LinkPort>>(std::make_unique<FakeLinePort>(fds[0], state));
  SetPortFactory([client](int& code, int&) -> std::unique_ptr<LinkPort> {
    if (!*client) code = -2;  // a second open of the same line
    return std::move(*client);
  });
}

FakeLineInstall::~FakeLineInstall() { SetPortFactory({}); }

}  // namespace vxq::test

#include "link/tcp_port.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/services.h"
#include "core/state.h"

namespace vxq {

namespace {

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                        kSe = 240;

// Waits until a non-blocking connect is done; the window events run meanwhile, and the
// abort button (which clears ComActive) ends the wait.
int AwaitConnect(int fd, long timeoutMs) {
  const Millis deadline = Clk().Monotonic() + Millis(timeoutMs);
  for (;;) {
    if (!AppState().ComActive) return ECANCELED;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) > 0) {
      // A failed connect also ends the poll, so only SO_ERROR tells success (0) from failure.
      int err = 0;
      socklen_t len = sizeof err;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
      return err;
    }
    Millis left = deadline - Clk().Monotonic();
    if (left.count() <= 0) return ETIMEDOUT;
    // Short sleeps, since the pump is given no descriptor and the socket is only looked at between
    // them.
    Pump().Wait(-1, std::min(left, Millis(50)));
  }
}

}  // namespace

// Returns a descriptor the caller must close, or -1 with the reason in result. The time-out counts
// anew for each address the name resolves to.
int ConnectSocket(const std::string& host, const std::string& port, long timeoutMs,
                  OpenResult& result) {
  result = {};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
    result.code = kOpenBadName;
    return -1;
  }
  int lastError = ECONNREFUSED;
  int connected = -1;
  for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      lastError = errno;
      continue;
    }
    // Lines are handed over whole, so nothing needs to wait for Nagle.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int err = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (err == EINPROGRESS) err = AwaitConnect(fd, timeoutMs);
    if (err == 0) {
      connected = fd;
    } else {
      ::close(fd);
      lastError = err;
      // After a forced stop no further address is tried, as one that connects at once would still
      // open the line.
      if (err == ECANCELED) break;
    }
  }
  ::freeaddrinfo(found);
  if (connected < 0) {
    result.code = kOpenCantOpen;
    result.hostError = lastError;
  }
  return connected;
}

std::unique_ptr<TcpPort> TcpPort::Open(const std::string& host, const std::string& port,
                                       long timeoutMs, OpenResult& result) {
  const int fd = ConnectSocket(host, port, timeoutMs, result);
  if (fd < 0) return nullptr;
  return std::unique_ptr<TcpPort>(new TcpPort(fd));
}

void TcpPort::FlushPending() {
  if (pending_.empty() || fd_ < 0 || HungUp()) return;
  for (;;) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE and by
    // default end the program.
    ssize_t w = ::send(fd_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (w > 0) {
      pending_.erase(0, static_cast<size_t>(w));
      if (pending_.empty()) return;
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    MarkHungUp(w < 0 ? std::strerror(errno) : "EOF");
    pending_.clear();
    return;
  }
}

// Looking at the queue also moves it on, so a caller that polls until it reads 0, as
// Line::SendDrain does, needs no other push.
size_t TcpPort::OutQueue() {
  FlushPending();
  return pending_.size();
}

int TcpPort::WriteByte(unsigned char byte) {
  FlushPending();
  // 1 means the byte was not taken, and Line offers it again after a pause.
  if (HungUp() || pending_.size() >= kQueueSize) return 1;
  pending_.push_back(static_cast<char>(byte));
  // A data byte 255 goes out doubled, so that the far end does not read it as a command.
  if (byte == kIac) pending_.push_back(static_cast<char>(kIac));
  // Other bytes leave with the next call's flush; after CR there may be no next call.
  if (byte == '\r') FlushPending();
  return HungUp() ? 1 : 0;
}

int TcpPort::Close() {
  // Closing a socket while input the far end sent lies unread resets the connection, and
  // the kernel then throws away what it has not yet delivered of our last line (the
  // disconnect command to a BBS that is still sending). So the far end acknowledges all of
  // it first, within a bound for one that has stopped reading.
  const Millis deadline = Clk().Monotonic() + kCloseWait;
  for (;;) {
    FlushPending();
    int unacknowledged = 0;
    if (fd_ < 0 || HungUp() || ::ioctl(fd_, SIOCOUTQ, &unacknowledged) != 0) break;
    if ((pending_.empty() && unacknowledged <= 0) || Clk().Monotonic() >= deadline) break;
    Pump().Wait(-1, Millis(10));
  }
  return FdPort::Close();
}

void TcpPort::Refuse(unsigned char verb, unsigned char option) {
  // Only requests are answered; answering a refusal would start a loop.
  unsigned char answer = verb == kDo ? kWont : verb == kWill ? kDont : 0;
  if (answer == 0) return;
  const char reply[3] = {static_cast<char>(kIac), static_cast<char>(answer),
                         static_cast<char>(option)};
  // Not sent through WriteByte, which would double the leading 255. DO 1 (255 253 1) is answered
  // 255 252 1.
  WriteRaw(reply, 3);
}

// Appends the plain data to out: 65 255 253 1 66 adds "AB" and sends one refusal, while 255 255
// adds a single 255.
void TcpPort::Filter(const char* data, size_t n, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    switch (state_) {
      case Telnet::Data:
        if (c == kIac)
          state_ = Telnet::Iac;
        else
          out.push_back(static_cast<char>(c));
        break;
      case Telnet::Iac:
        if (c == kIac) {
          out.push_back(static_cast<char>(c));
          state_ = Telnet::Data;
        } else if (c == kWill || c == kWont || c == kDo || c == kDont) {
          verb_ = c;
          state_ = Telnet::Verb;
        } else if (c == kSb) {
          state_ = Telnet::Sub;
        } else {
          state_ = Telnet::Data;  // NOP, GA and the other one-byte commands
        }
        break;
      case Telnet::Verb:
        Refuse(verb_, c);
        state_ = Telnet::Data;
        break;
      case Telnet::Sub:
        if (c == kIac) state_ = Telnet::SubIac;
        break;
      case Telnet::SubIac:
        // Only 255 240 ends a subnegotiation; any other pair, a doubled 255 included, is still
        // part of it and is dropped.
        state_ = c == kSe ? Telnet::Data : Telnet::Sub;
        break;
    }
  }
}

}  // namespace vxq

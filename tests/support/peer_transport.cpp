/*
 * Carries bytes between a scripted peer and its client over a pseudo-terminal, a TCP connection or
 * a socket pair, without waiting on a full line. Write appends to one queue in the base class and
 * Flush drains it through each transport's WriteSome, so a partial write keeps its order. Reading
 * goes through ReadAll, whose end flag becomes the latched gone_ state. HangUp sets hungUp_ before
 * closing, which also stops further flushing.
 */
#include "support/peer_transport.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/fd_io.h"

namespace vxq::test {

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads everything the descriptor holds now. Sets `ended` on end of file or an error.
std::string ReadAll(int fd, bool& ended) {
  // A negative descriptor yields an empty string and leaves `ended` alone. The flag is only ever
  // set here, so callers start it at false; bytes read before the end are still returned along
  // with it.
  std::string got;
  char buf[4096];
  while (fd >= 0) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      got.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN only means that the descriptor is drained for now, so it must not count as an end.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended = true;
    break;
  }
  return got;
}

long WriteNow(int fd, const char* data, size_t n) {
  if (fd < 0) return -1;
  for (;;) {
    // MSG_NOSIGNAL turns a vanished reader into an error instead of a SIGPIPE that would kill the
    // test. A pseudo-terminal is no socket, so send fails with ENOTSOCK and write takes over;
    // there the descriptor's own O_NONBLOCK prevents waiting.
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w < 0 && errno == ENOTSOCK) w = ::write(fd, data, n);
    if (w >= 0) return w;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  // With -1 stored, a destructor that runs after HangUp does not close a descriptor number since
  // reused elsewhere.
  fd = -1;
}

int ListenLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // sin_port is still zero at bind, so the kernel picks a free port, and getsockname then reads it
  // back into `a`.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(fd, 1) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no TCP listener");
  port = ntohs(a.sin_port);
  return fd;
}

void PeerTransport::Write(const std::string& bytes) {
  out_ += bytes;
  Flush();
}

bool PeerTransport::Flush() {
  // With 10 bytes queued, a line that takes 4 and then 0 leaves 6 queued and the result false. A
  // line that is gone discards the queue and gives true; for TCP that includes the time before a
  // client is accepted.
  while (!out_.empty() && !hungUp_) {
    long n = WriteSome(out_.data(), out_.size());
    if (n < 0) {
      out_.clear();
      break;
    }
    if (n == 0) return false;
    out_.erase(0, static_cast<size_t>(n));
  }
  return out_.empty();
}

// --- pseudo-terminal

PtyTransport::PtyTransport() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
      ::ptsname_r(master_, name, sizeof name) != 0)
    throw std::runtime_error("no pseudo-terminal");
  slave_ = name;
  SetNonBlocking(master_);
}

PtyTransport::~PtyTransport() { CloseFd(master_); }

bool PtyTransport::ClientPresent() {
  if (master_ < 0) return false;
  // The master reports POLLHUP while no one has the slave side open.
  pollfd p{master_, POLLIN, 0};
  ::poll(&p, 1, 0);
  const bool open = (p.revents & POLLHUP) == 0;
  // Latched, because Read counts an end as the client leaving only after an open has been seen
  // here.
  if (open) present_ = true;
  return present_ && !gone_;
}

std::string PtyTransport::Read() {
  bool ended = false;
  std::string got = ReadAll(master_, ended);
  // EIO before the first open only means that nobody has opened the slave yet.
  if (ended && present_) gone_ = true;
  return got;
}

long PtyTransport::WriteSome(const char* data, size_t n) { return WriteNow(master_, data, n); }

void PtyTransport::HangUp() {
  hungUp_ = true;
  CloseFd(master_);
}

// --- TCP

TcpTransport::TcpTransport() { listen_ = ListenLoopback(port_); }

TcpTransport::~TcpTransport() {
  CloseFd(conn_);
  CloseFd(listen_);
}

bool TcpTransport::ClientPresent() {
  if (conn_ < 0 && listen_ >= 0 && !hungUp_) {
    // The listener is non-blocking, so this returns -1 at once when nobody is waiting, and a later
    // call tries again.
    conn_ = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (conn_ >= 0) CloseFd(listen_);  // one client only
  }
  return conn_ >= 0 && !gone_;
}

std::string TcpTransport::Read() {
  if (!ClientPresent()) return "";
  bool ended = false;
  std::string raw = ReadAll(conn_, ended);
  if (ended) gone_ = true;
  std::string data;
  for (char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    // The state outlives the call, so a command split between two reads is resumed. For 255 253 1
    // 65, the first three bytes go to telnet_ and only 65 becomes data.
    switch (telnetState_) {
      case Telnet::Data:
        if (b == 255) {
          telnetState_ = Telnet::Iac;
        } else {
          data.push_back(c);
        }
        break;
      case Telnet::Iac:
        if (b == 255) {
          data.push_back(c);  // IAC IAC is a data byte
          telnetState_ = Telnet::Data;
          break;
        }
        telnet_ += '\xff';
        telnet_.push_back(c);
        // Codes 251 to 254 (WILL, WONT, DO, DONT) are followed by one option byte.
        telnetState_ = b >= 251 && b <= 254 ? Telnet::Option : Telnet::Data;
        break;
      case Telnet::Option:
        telnet_.push_back(c);
        telnetState_ = Telnet::Data;
        break;
    }
  }
  return data;
}

long TcpTransport::WriteSome(const char* data, size_t n) { return WriteNow(conn_, data, n); }

void TcpTransport::HangUp() {
  hungUp_ = true;
  CloseFd(conn_);
  CloseFd(listen_);
}

// --- socket pair

SocketTransport::~SocketTransport() { CloseFd(fd_); }

std::string SocketTransport::Read() {
  bool ended = false;
  std::string got = ReadAll(fd_, ended);
  // No earlier open needs checking, unlike on the pseudo-terminal: a socket pair is connected from
  // the start, so an end means the client closed.
  if (ended) gone_ = true;
  return got;
}

long SocketTransport::WriteSome(const char* data, size_t n) { return WriteNow(fd_, data, n); }

void SocketTransport::HangUp() {
  hungUp_ = true;
  CloseFd(fd_);
}

}  // namespace vxq::test

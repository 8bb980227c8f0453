#include "link/link_port.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vxq {

FdPort::~FdPort() { Close(); }

void FdPort::MarkHungUp(std::string reason) {
  if (hungUp_) return;
  hungUp_ = true;
  reason_ = std::move(reason);
}

void FdPort::Fill() {
  if (fd_ < 0 || hungUp_ || rxPos_ < rx_.size()) return;
  rx_.clear();
  rxPos_ = 0;
  char buf[4096];
  // A far end that floods what the filter swallows (telnet IAC NOP from the first moment)
  // must not keep the caller here: after this many full reads it gets back to its deadline
  // check with nothing, and the next look goes on reading.
  constexpr int kSwallowedReads = 16;
  for (int reads = 0;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      Filter(buf, static_cast<size_t>(n), rx_);
      // The filter may have swallowed everything (telnet options): look again.
      if (!rx_.empty() || static_cast<size_t>(n) < sizeof buf || ++reads == kSwallowedReads) return;
      continue;
    }
    if (n == 0) {
      MarkHungUp("EOF");
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) MarkHungUp(std::strerror(errno));
    return;
  }
}

size_t FdPort::InQueue() {
  Fill();
  return rx_.size() - rxPos_;
}

int FdPort::ReadByte() {
  if (InQueue() == 0) return -1;
  return static_cast<unsigned char>(rx_[rxPos_++]);
}

int FdPort::PeekByte() {
  if (InQueue() == 0) return -1;
  return static_cast<unsigned char>(rx_[rxPos_]);
}

void FdPort::FlushInput() {
  rx_.clear();
  rxPos_ = 0;
  // Drain what the host holds too, keeping a hang-up visible; a far end that never stops
  // sending is drained by as much as it had sent when the flush began.
  for (int rounds = 0; rounds < 64 && !hungUp_ && InQueue() > 0; ++rounds) {
    rx_.clear();
    rxPos_ = 0;
  }
}

bool FdPort::WriteRaw(const char* data, size_t n) {
  while (n > 0) {
    if (fd_ < 0 || hungUp_) return false;
    ssize_t w = ::write(fd_, data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    MarkHungUp(w < 0 ? std::strerror(errno) : "EOF");
    return false;
  }
  return true;
}

int FdPort::WriteByte(unsigned char byte) {
  char c = static_cast<char>(byte);
  return WriteRaw(&c, 1) ? 0 : 1;
}

int FdPort::Close() {
  if (fd_ < 0) return 0;
  int r = ::close(fd_);
  fd_ = -1;
  return r == 0 ? 0 : -errno;
}

}  // namespace vxq

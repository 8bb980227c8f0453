/*
 * Moves bytes between a descriptor and its caller: ReadTurn hands on what has arrived,
 * WritePending sends from a queue. Both return Open when the descriptor merely has nothing to give
 * or no room, so that is not taken for the end of the line; IoEndText words the other two
 * outcomes.
 */
#include "link/modem_io.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vxq {

IoResult ReadTurn(int fd, size_t budget, const std::function<bool()>& more,
                  const std::function<void(const char*, size_t)>& take) {
  char buf[4096];
  for (size_t taken = 0; taken < budget && more();) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      taken += static_cast<size_t>(n);
      take(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return {IoEnd::Closed, 0};
    if (errno != EAGAIN && errno != EWOULDBLOCK) return {IoEnd::Failed, errno};
    break;
  }
  return {};
}

std::string IoEndText(const std::string& name, const IoResult& r, const std::string& closed) {
  return name + ": " + (r.end == IoEnd::Failed ? std::strerror(r.error) : closed);
}

IoResult WritePending(int fd, std::string& pending) {
  // send comes first for its MSG_NOSIGNAL, so a broken connection returns an error instead of
  // raising SIGPIPE; a tty answers ENOTSOCK and gets plain write for the rest of the call.
  bool socket = true;
  while (!pending.empty()) {
    ssize_t w = socket ? ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL)
                       : ::write(fd, pending.data(), pending.size());
    if (w < 0 && errno == ENOTSOCK && socket) {
      socket = false;
      continue;
    }
    if (w > 0) {
      pending.erase(0, static_cast<size_t>(w));
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return {w < 0 ? IoEnd::Failed : IoEnd::Closed, w < 0 ? errno : 0};
  }
  return {};
}

}  // namespace vxq

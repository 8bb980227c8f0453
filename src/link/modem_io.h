// The byte traffic of a modem link's descriptor (an AGW or KISS socket, a KISS TNC's tty):
// a bounded read per turn, so that a modem that never pauses does not keep the caller from
// its deadlines, and the write of what is queued as far as the descriptor takes it now.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vxq {

// A modem that never stops sending is read a piece at a time, so that the caller's deadlines
// and the forced stop get their turn, and not at all while this much waits to be read: the
// far end is then held back by the flow control of the link (TCP's, or our own RNR).
inline constexpr size_t kReadPerTurn = 16384;
inline constexpr size_t kMaxUnread = 65536;

enum class IoEnd { Open, Closed, Failed };

struct IoResult {
  IoEnd end = IoEnd::Open;
  int error = 0;  // errno when Failed
};

// Reads at most `budget` bytes from the non-blocking `fd`, handing each piece to `take`,
// while `more()` holds.
IoResult ReadTurn(int fd, size_t budget, const std::function<bool()>& more,
                  const std::function<void(const char*, size_t)>& take);

// Why the line went down, for its hang-up: "NAME: " and `closed` or the system's reason.
std::string IoEndText(const std::string& name, const IoResult& result, const std::string& closed);

// Writes from the front of `pending` what `fd` takes now (a socket without SIGPIPE).
IoResult WritePending(int fd, std::string& pending);

}  // namespace vxq

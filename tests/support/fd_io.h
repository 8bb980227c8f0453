// Small descriptor helpers of the test peers: non-blocking reads and writes, a loopback
// listener. Plain POSIX.
#pragma once

#include <cstddef>
#include <string>

namespace vxq::test {

void SetNonBlocking(int fd);
// Reads everything the descriptor holds now. Sets `ended` on end of file or an error.
std::string ReadAll(int fd, bool& ended);
// Writes without waiting; the number of bytes taken (0 when the descriptor is full), or -1
// when it is gone.
long WriteNow(int fd, const char* data, size_t n);
void CloseFd(int& fd);
// A non-blocking listener on 127.0.0.1 at a free port (returned in `port`); throws when none.
int ListenLoopback(int& port);

}  // namespace vxq::test

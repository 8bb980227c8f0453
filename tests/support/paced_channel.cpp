/*
 * Relays one TCP call at a time between a client and the BBS port, holding each burst back for as
 * long as a slow half-duplex radio link would need. The constructor opens the listener and starts
 * a thread in Serve, which pairs an accepted client with a new BBS connection and hands both to
 * Relay. Relay queues bytes per direction, picks one queue, sleeps for the burst's time and only
 * then writes. Settings and counters shared with the caller's thread are atomics, and the counters
 * run on from call to call.
 */
#include "support/paced_channel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace vxq::test {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kBitsPerSecond = 1200;
constexpr milliseconds kTxDelay{300};
constexpr size_t kPacLen = 128;
constexpr size_t kFrameOverhead = 20;  // flags, addresses, control, PID, FCS
constexpr size_t kMaxFrame = 4;

milliseconds Airtime(size_t bytes) {
  return milliseconds(static_cast<long>(bytes * 8 * 1000 / kBitsPerSecond));
}

// A burst of `bytes` in frames, and the acknowledgement that comes back.
milliseconds BurstTime(size_t bytes) {
  // Rounds up to whole frames. 512 bytes make 4 frames, so 592 bytes on the air: 300 + 3946 + 300
  // + 133 = 4679 ms.
  const size_t frames = (bytes + kPacLen - 1) / kPacLen;
  return kTxDelay + Airtime(bytes + frames * kFrameOverhead) + kTxDelay + Airtime(kFrameOverhead);
}

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteAllTo(int fd, const std::string& data) {
  size_t at = 0;
  while (at < data.size()) {
    // A write may take only part of the data, so the next one starts where this one stopped.
    const ssize_t w = ::write(fd, data.data() + at, data.size() - at);
    if (w <= 0) return false;
    at += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

PacedChannel::PacedChannel(int bbsPort, std::string sidFrom, std::string sidTo)
    : bbsPort_(bbsPort), sidFrom_(std::move(sidFrom)), sidTo_(std::move(sidTo)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port in `a` is still zero, so the kernel picks a free one; getsockname writes it back into
  // `a` for port_.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 1) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("paced channel: no listener");
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

PacedChannel::~PacedChannel() {
  // The join can last as long as a burst that is already sleeping, up to about 4.7 s. The listener
  // is closed only afterwards because Serve polls it.
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

std::string PacedChannel::Device() const { return "tcp:127.0.0.1:" + std::to_string(port_); }

void PacedChannel::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 50 ms limit lets the loop notice stop_ while nobody calls.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    const int bbs = ConnectLoopback(bbsPort_);
    if (bbs >= 0) {
      Relay(client, bbs);
      ::close(bbs);
    }
    ::close(client);
  }
}

void PacedChannel::Relay(int client, int bbs) {
  std::string up, down;  // waiting to go on the air: to the BBS, to the client
  std::string downSeen;  // what the BBS sent so far, until its SID has been rewritten
  bool rewritten = sidFrom_.empty();
  bool upOpen = true, downOpen = true;
  bool lastUp = false;
  while (!stop_ && (upOpen || downOpen || !up.empty() || !down.empty())) {
    pollfd p[2] = {{client, static_cast<short>(upOpen ? POLLIN : 0), 0},
                   {bbs, static_cast<short>(downOpen ? POLLIN : 0), 0}};
    // With bytes queued, the poll only collects what came in during the last transmission; the
    // sleep below does the waiting.
    const bool waiting = !up.empty() || !down.empty();
    ::poll(p, 2, waiting ? 0 : 50);
    char buf[4096];
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::read(client, buf, sizeof buf);
      if (n <= 0)
        upOpen = false;
      else
        up.append(buf, static_cast<size_t>(n));
    }
    if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::read(bbs, buf, sizeof buf);
      if (n <= 0) {
        downOpen = false;
      } else if (rewritten) {
        down.append(buf, static_cast<size_t>(n));
      } else {
        downSeen.append(buf, static_cast<size_t>(n));
        const size_t at = downSeen.find(sidFrom_);
        if (at != std::string::npos) {
          downSeen.replace(at, sidFrom_.size(), sidTo_);
          rewritten = true;
        }
        // All but a tail that may be the start of the SID goes on.
        size_t keep = 0;
        // Tries the longest possible tail first. With "ABCD" as sidFrom_ and "xxAB" received, k =
        // 3 fails and k = 2 matches, so "xx" goes on and "AB" waits for the next read. After the
        // rewrite keep stays 0 and downSeen is emptied.
        for (size_t k = std::min(downSeen.size(), sidFrom_.size() - 1); !rewritten && k > 0; --k) {
          if (downSeen.compare(downSeen.size() - k, k, sidFrom_, 0, k) == 0) {
            keep = k;
            break;
          }
        }
        down += downSeen.substr(0, downSeen.size() - keep);
        downSeen.erase(0, downSeen.size() - keep);
      }
    }
    if (up.empty() && down.empty()) {
      if (!upOpen || !downOpen) break;  // one side gone and nothing to carry
      continue;
    }
    // One side on the air at a time; when both have something they take turns.
    const bool sendUp = !up.empty() && (down.empty() || !lastUp);
    std::string& queue = sendUp ? up : down;
    size_t burst = std::min(queue.size(), kPacLen * kMaxFrame);
    // Read once, since the caller may change cutAfter_ between the test and the subtraction.
    const long cut = cutAfter_;
    const bool cutting = !sendUp && cut >= 0 && down_ + static_cast<long>(burst) >= cut;
    // Sends exactly up to the limit: with a cut at 1000 and 768 bytes already down, a 512-byte
    // burst shrinks to 232. Relay then returns and Serve closes both sockets, dropping whatever is
    // queued.
    if (cutting) burst = static_cast<size_t>(cut - down_);
    const milliseconds t = paced_ ? BurstTime(burst) : milliseconds(0);
    std::this_thread::sleep_for(t);
    airMs_ += t.count();
    (sendUp ? up_ : down_) += static_cast<long>(burst);
    if (!WriteAllTo(sendUp ? bbs : client, queue.substr(0, burst)) || cutting) return;
    queue.erase(0, burst);
    lastUp = sendUp;
  }
}

}  // namespace vxq::test

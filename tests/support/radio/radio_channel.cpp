// A radio channel between two soundcard modems that have no sound card: each modem plays its
// transmissions into a FIFO (ALSA's file plugin over the null device, which does not pace) and
// records from another FIFO on its standard input. This program carries the samples across
// at the sample rate, one shared simplex frequency: a station hears the other only while it
// is not transmitting itself, and hears silence between transmissions, so its receiver sees
// the channel go quiet. While the fade file exists, both hear only silence.
//
//   vxq_radio_channel DIR     (DIR holds a_tx, b_tx, a_rx, b_rx; made when missing)
//
// Runs until it is signalled; the modems then see the end of their standard input.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr int kRate = 48000;
constexpr int kTickMs = 10;
constexpr size_t kTickSamples = kRate / 1000 * kTickMs;
// Full scale makes the modems report "Audio input level is too high".
constexpr int kScaleDivisor = 4;

volatile sig_atomic_t stopping = 0;

void Stop(int) { stopping = 1; }

// Read-write and non-blocking: a modem that restarts never gives end of file, and nothing
// waits for the other end to appear.
int OpenFifo(const std::string& path) {
  if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
    std::perror(path.c_str());
    return -1;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) std::perror(path.c_str());
  return fd;
}

struct Station {
  int tx = -1;  // what this station transmits
  int rx = -1;  // what it hears
  std::deque<int16_t> sending;
  std::string partial;    // an odd byte of a sample
  std::string unwritten;  // samples its receiver has not taken yet
};

void TakeTransmission(Station& s) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(s.tx, buf, sizeof buf);
    if (n <= 0) return;
    s.partial.append(buf, static_cast<size_t>(n));
    size_t whole = s.partial.size() / 2 * 2;
    for (size_t i = 0; i < whole; i += 2) {
      int16_t v;
      std::memcpy(&v, s.partial.data() + i, 2);
      s.sending.push_back(static_cast<int16_t>(v / kScaleDivisor));
    }
    s.partial.erase(0, whole);
  }
}

// One tick of `from`'s transmission (it takes its air time whether or not anyone hears it),
// as the samples a listener gets: the signal when `heard`, otherwise silence.
std::string Tick(Station& from, bool heard) {
  std::string samples(kTickSamples * 2, '\0');
  for (size_t i = 0; i < kTickSamples && !from.sending.empty(); ++i) {
    const int16_t v = from.sending.front();
    from.sending.pop_front();
    if (heard) std::memcpy(&samples[i * 2], &v, 2);
  }
  return samples;
}

// A receiver that falls behind gets its samples late rather than never; one that is gone for
// long loses the oldest second.
void Deliver(Station& to, const std::string& samples) {
  to.unwritten += samples;
  if (to.unwritten.size() > static_cast<size_t>(kRate) * 2 * 4) to.unwritten.erase(0, kRate * 2);
  while (!to.unwritten.empty()) {
    ssize_t w = ::write(to.rx, to.unwritten.data(), to.unwritten.size());
    if (w <= 0) break;
    to.unwritten.erase(0, static_cast<size_t>(w));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vxq_radio_channel DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  ::signal(SIGTERM, Stop);
  ::signal(SIGINT, Stop);
  ::signal(SIGPIPE, SIG_IGN);
  Station a, b;
  a.tx = OpenFifo(dir + "/a_tx");
  b.tx = OpenFifo(dir + "/b_tx");
  a.rx = OpenFifo(dir + "/a_rx");
  b.rx = OpenFifo(dir + "/b_rx");
  if (a.tx < 0 || b.tx < 0 || a.rx < 0 || b.rx < 0) return 1;
  const std::string fadeFile = dir + "/fade";
  std::fprintf(stderr, "channel ready\n");

  timespec next;
  ::clock_gettime(CLOCK_MONOTONIC, &next);
  while (!stopping) {
    TakeTransmission(a);
    TakeTransmission(b);
    const bool faded = ::access(fadeFile.c_str(), F_OK) == 0;
    // Simplex: a station that transmits hears nothing (both at once is a collision).
    const bool aSends = !a.sending.empty(), bSends = !b.sending.empty();
    const std::string toB = Tick(a, aSends && !bSends && !faded);
    const std::string toA = Tick(b, bSends && !aSends && !faded);
    Deliver(b, toB);
    Deliver(a, toA);
    next.tv_nsec += kTickMs * 1000000L;
    if (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
  ::close(a.rx);
  ::close(b.rx);
  return 0;
}

// KISS framing between the computer and a TNC that leaves the protocol to us: each frame
// between FEND bytes, FEND and FESC inside escaped as FESC TFEND and FESC TFESC. The first
// byte of a frame is the KISS port (high nibble) and the command (low nibble).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vxq {

enum KissCommand : unsigned char {
  kKissData = 0,
  kKissTxDelay = 1,
  kKissPersist = 2,
  kKissSlotTime = 3,
  kKissTxTail = 4,
  kKissFullDuplex = 5,
};

struct KissFrame {
  int port = 0;
  int command = kKissData;
  std::string data;
};

// The bytes of one frame, FEND at both ends.
std::string EncodeKiss(int port, int command, std::string_view data);

// Cuts a received byte stream into frames. A frame longer than the bound, or with an escape
// that is none, is dropped whole; so is anything before the first FEND. Nothing grows
// without bound: at most kMaxWaiting frames wait to be taken, the oldest dropped first.
class KissReader {
 public:
  // An AX.25 frame with eight digipeaters and 256 bytes of information is 330 bytes.
  static constexpr size_t kMaxFrame = 1024;
  static constexpr size_t kMaxWaiting = 64;

  void Feed(const char* data, size_t n);
  std::optional<KissFrame> Next();
  // Frames dropped so far (too long, a bad escape, not taken in time).
  size_t Dropped() const { return dropped_; }

 private:
  void EndFrame();

  enum class State { Hunt, Frame, Escape, Skip } state_ = State::Hunt;
  std::string current_;
  std::deque<KissFrame> waiting_;
  size_t dropped_ = 0;
};

}  // namespace vxq

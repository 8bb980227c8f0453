// The frames of the AGW packet-engine protocol that soundcard modems (Direwolf and its kin)
// offer on TCP: a 36-byte header, little-endian, then the data.
//   0 radio port, 4 kind (one letter), 6 PID, 8-17 from call, 18-27 to call (NUL padded),
//   28-31 data length; the other bytes are reserved and zero.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vxq {

struct AgwFrame {
  unsigned char port = 0;
  char kind = 0;
  unsigned char pid = 0;
  std::string from;
  std::string to;
  std::string data;
};

inline constexpr size_t kAgwHeaderSize = 36;
// Longer data is not AGW: the stream has lost its frame boundaries.
inline constexpr size_t kAgwMaxData = 65536;

std::string EncodeAgwFrame(const AgwFrame& frame);

// Cuts a received byte stream into frames.
class AgwReader {
 public:
  void Feed(const char* data, size_t n);
  // The next whole frame, or nothing yet. Sets Broken() (and gives nothing more) when a
  // header announces more data than any frame carries.
  std::optional<AgwFrame> Next();
  bool Broken() const { return broken_; }
  // Bytes held: what Next has not given out yet.
  size_t Held() const { return buffer_.size(); }

 private:
  std::string buffer_;
  size_t pos_ = 0;
  bool broken_ = false;
};

// The uint32 count of a 'Y' answer (frames still outstanding); 0 when the data is short.
unsigned long AgwCount(const std::string& data);

}  // namespace vxq

/*
 * Turns AgwFrame values into the bytes of the AGW stream and back. AgwReader takes bytes in
 * portions of any size through Feed, and Next, called until it gives nothing, cuts out the
 * complete frames. Between calls pos_ marks where the uncut bytes begin.
 */
#include "link/agw_frame.h"

namespace vxq {

namespace {

// Replaces exactly as many bytes as it writes, so the header keeps its length and the field's
// tenth byte stays NUL; a longer call is cut to nine characters.
void PutCall(std::string& header, size_t at, const std::string& call) {
  header.replace(at, std::min<size_t>(call.size(), 9), call.substr(0, 9));
}

std::string CallAt(const std::string& buffer, size_t at) {
  std::string call = buffer.substr(at, 10);
  const size_t nul = call.find('\0');
  if (nul != std::string::npos) call.resize(nul);
  return call;
}

unsigned long Uint32At(const std::string& bytes, size_t at) {
  unsigned long v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

std::string EncodeAgwFrame(const AgwFrame& frame) {
  std::string header(kAgwHeaderSize, '\0');
  header[0] = static_cast<char>(frame.port);
  header[4] = frame.kind;
  header[6] = static_cast<char>(frame.pid);
  PutCall(header, 8, frame.from);
  PutCall(header, 18, frame.to);
  const size_t n = frame.data.size();
  for (int i = 0; i < 4; ++i) header[28 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return header + frame.data;
}

void AgwReader::Feed(const char* data, size_t n) {
  // What was cut already goes first: a stream that never pauses rarely ends at a frame's end.
  buffer_.erase(0, pos_);
  pos_ = 0;
  buffer_.append(data, n);
}

std::optional<AgwFrame> AgwReader::Next() {
  if (broken_ || buffer_.size() - pos_ < kAgwHeaderSize) return std::nullopt;
  const unsigned long n = Uint32At(buffer_, pos_ + 28);
  // Judged before waiting for the data, or a senseless length would leave the reader collecting
  // bytes for it.
  if (n > kAgwMaxData) {
    broken_ = true;
    return std::nullopt;
  }
  if (buffer_.size() - pos_ < kAgwHeaderSize + n) return std::nullopt;
  AgwFrame f;
  f.port = static_cast<unsigned char>(buffer_[pos_]);
  f.kind = buffer_[pos_ + 4];
  f.pid = static_cast<unsigned char>(buffer_[pos_ + 6]);
  f.from = CallAt(buffer_, pos_ + 8);
  f.to = CallAt(buffer_, pos_ + 18);
  f.data = buffer_.substr(pos_ + kAgwHeaderSize, n);
  // Only the position moves here; the bytes are dropped by the next Feed or once all are used.
  pos_ += kAgwHeaderSize + n;
  if (pos_ == buffer_.size()) {
    buffer_.clear();
    pos_ = 0;
  }
  return f;
}

unsigned long AgwCount(const std::string& data) { return data.size() < 4 ? 0 : Uint32At(data, 0); }

}  // namespace vxq

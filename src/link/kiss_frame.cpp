/*
 * Turns payloads into FEND-delimited frames and cuts a received byte stream back into them. Feed
 * runs a state machine whose state lasts between calls, so a frame may arrive split over several
 * reads. Finished frames go through EndFrame into a queue that Next empties in arrival order.
 */
#include "link/kiss_frame.h"

namespace vxq {

namespace {

constexpr char kFend = '\xC0', kFesc = '\xDB', kTfend = '\xDC', kTfesc = '\xDD';

}  // namespace

std::string EncodeKiss(int port, int command, std::string_view data) {
  std::string out(1, kFend);
  out.reserve(data.size() + 4);
  const char type = static_cast<char>(((port & 0x0F) << 4) | (command & 0x0F));
  // The type byte is escaped like the data: port 12 with command 0 gives C0, which would otherwise
  // read as a FEND.
  for (const char c : std::string(1, type) + std::string(data)) {
    if (c == kFend) {
      out += kFesc;
      out += kTfend;
    } else if (c == kFesc) {
      out += kFesc;
      out += kTfesc;
    } else {
      out += c;
    }
  }
  out += kFend;
  return out;
}

void KissReader::EndFrame() {
  // Back-to-back FENDs make empty frames: they are only padding.
  if (!current_.empty()) {
    KissFrame f;
    const auto type = static_cast<unsigned char>(current_[0]);
    f.port = type >> 4;
    f.command = type & 0x0F;
    f.data = current_.substr(1);
    if (waiting_.size() == kMaxWaiting) {
      waiting_.pop_front();
      ++dropped_;
    }
    waiting_.push_back(std::move(f));
  }
  current_.clear();
}

void KissReader::Feed(const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const char c = data[i];
    if (c == kFend) {
      // Only a frame in plain reading is delivered; after a skipped frame or a lone FESC, the FEND
      // just starts afresh.
      if (state_ == State::Frame) EndFrame();
      current_.clear();
      state_ = State::Frame;
      continue;
    }
    switch (state_) {
      case State::Hunt:
      case State::Skip:
        break;
      case State::Frame:
        if (c == kFesc) {
          state_ = State::Escape;
          break;
        }
        current_ += c;
        break;
      case State::Escape:
        if (c != kTfend && c != kTfesc) {
          state_ = State::Skip;
          ++dropped_;
          break;
        }
        current_ += c == kTfend ? kFend : kFesc;
        state_ = State::Frame;
        break;
    }
    // The bound includes the type byte, so at most 1023 data bytes get through.
    if (state_ != State::Skip && current_.size() > kMaxFrame) {
      current_.clear();
      state_ = State::Skip;
      ++dropped_;
    }
  }
}

std::optional<KissFrame> KissReader::Next() {
  if (waiting_.empty()) return std::nullopt;
  KissFrame f = std::move(waiting_.front());
  waiting_.pop_front();
  return f;
}

}  // namespace vxq

// One message of FBB's compressed forwarding on the wire: a header block (SOH, its length,
// the title, NUL, the offset as text, NUL), data blocks (STX, the count with 0 for 256, the
// bytes), then EOT and a checksum that makes the sum of every data byte and itself 0 modulo
// 256. No Ctrl-Z follows: EOT ends the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vxq {

// FBB sends data blocks of this many bytes (a block and its two bytes fit a packet of 256).
inline constexpr size_t kFbbBlockData = 250;
// The longest title the header carries.
inline constexpr size_t kFbbBlockTitle = 80;

// The whole message: header, `data` in blocks, end and checksum. A title longer than the
// header holds is cut (never inside a double-byte character); the offset is written as FBB
// writes it, right-aligned in six places.
std::string WriteFbbBlocks(std::string_view title, long offset, std::string_view data);

// Reads one message from the bytes as they come, never further than its end: `Wanted()`
// says how many bytes the next `Feed` may take.
class FbbBlockReader {
 public:
  enum class State { More, Done, Error };

  // `maxData`: the most data bytes taken before the message is an error.
  explicit FbbBlockReader(size_t maxData) : maxData_(maxData) {}

  // Takes at most `Wanted()` bytes (more is an error of the caller, answered with Error).
  State Feed(std::string_view bytes);
  size_t Wanted() const;
  State state() const { return state_; }

  const std::string& Title() const { return title_; }
  long Offset() const { return offset_; }
  const std::string& Data() const { return data_; }
  // What was wrong, once the state is Error (English; the caller names the step).
  const std::string& Error() const { return error_; }

 private:
  State Fail(std::string why);
  State TakeHeader();

  enum class Part { Soh, HeaderLength, Header, BlockType, BlockLength, Block, Checksum };
  size_t maxData_;
  State state_ = State::More;
  Part part_ = Part::Soh;
  size_t left_ = 0;  // bytes still to come of the header or the block
  std::string header_;
  std::string title_;
  long offset_ = 0;
  std::string data_;
  unsigned sum_ = 0;
  std::string error_;
};

}  // namespace vxq

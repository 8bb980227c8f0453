/*
 * Builds a whole compressed message in one call and takes one apart byte by byte. The reader is a
 * state machine: `part_` says what the next byte means, `left_` counts down inside the header and
 * each data block, and `sum_` gathers the data bytes for the final checksum. These last from one
 * `Feed` to the next, so a message may arrive in pieces. Nothing resets them: each message needs a
 * new reader.
 */
#include "forward/fbb_block.h"

#include <cstdio>

#include "core/text_utils.h"

namespace vxq {

namespace {

constexpr char kSoh = 0x01;
constexpr char kStx = 0x02;
constexpr char kEot = 0x04;
// Title, NUL, offset, NUL: the header's count is one byte.
constexpr size_t kOffsetDigits = 6;

// `title` cut to at most `limit` bytes, never between the two bytes of a character.
std::string_view CutTitle(std::string_view title, size_t limit) {
  // With a limit of 80 and a double-byte character starting at index 79, 79 + 2 exceeds 80, so the
  // cut falls at 79.
  size_t end = 0;
  while (end < title.size()) {
    const size_t width = IsKanjiLead(static_cast<unsigned char>(title[end])) ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return title.substr(0, end);
}

}  // namespace

std::string WriteFbbBlocks(std::string_view title, long offset, std::string_view data) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%6ld", offset);
  const std::string_view cut = CutTitle(title, kFbbBlockTitle);
  std::string out{kSoh};
  // The count covers both NULs: title "HI" and offset "     0" give 2 + 2 + 6 = 10.
  out.push_back(static_cast<char>(cut.size() + 2 + std::string_view(digits).size()));
  out.append(cut);
  out.push_back('\0');
  out.append(digits);
  out.push_back('\0');
  unsigned sum = 0;
  for (size_t at = 0; at < data.size(); at += kFbbBlockData) {
    const std::string_view block = data.substr(at, kFbbBlockData);
    out.push_back(kStx);
    out.push_back(static_cast<char>(block.size() & 0xff));  // 256 would be 0
    out.append(block);
    for (char c : block) sum += static_cast<unsigned char>(c);
  }
  out.push_back(kEot);
  // Data "AB" sums to 0x83, so 0x7D follows. The outer mask turns 0x100 into 0 when the sum is
  // already 0, as with empty data.
  out.push_back(static_cast<char>((0x100 - (sum & 0xff)) & 0xff));
  return out;
}

FbbBlockReader::State FbbBlockReader::Fail(std::string why) {
  error_ = std::move(why);
  return state_ = State::Error;
}

size_t FbbBlockReader::Wanted() const {
  if (state_ != State::More) return 0;
  // Outside the header and block bodies the next byte decides what follows, so only one may be
  // read; a larger read could run past the checksum.
  return part_ == Part::Header || part_ == Part::Block ? left_ : 1;
}

FbbBlockReader::State FbbBlockReader::TakeHeader() {
  // Title NUL offset NUL, the offset in digits with blanks before them.
  const size_t titleEnd = header_.find('\0');
  if (titleEnd == std::string::npos || header_.back() != '\0' || titleEnd + 1 == header_.size())
    return Fail("the header block is not title, NUL, offset, NUL");
  title_ = header_.substr(0, titleEnd);
  // The two subtracted are the NULs: 10 header bytes with the title's NUL at 2 leave 10 - 2 - 2 =
  // 6 places.
  const std::string digits = header_.substr(titleEnd + 1, header_.size() - titleEnd - 2);
  size_t at = digits.find_first_not_of(' ');
  if (at == std::string::npos || digits.size() - at > kOffsetDigits)
    return Fail("the header block's offset is not a number");
  offset_ = 0;
  for (; at < digits.size(); ++at) {
    if (digits[at] < '0' || digits[at] > '9')
      return Fail("the header block's offset is not a number");
    offset_ = offset_ * 10 + (digits[at] - '0');
  }
  part_ = Part::BlockType;
  return state_;
}

FbbBlockReader::State FbbBlockReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (state_ != State::More) return Fail("bytes after the end of the message");
    const auto byte = static_cast<unsigned char>(c);
    switch (part_) {
      case Part::Soh:
        if (c != kSoh) return Fail("the message does not start with a header block (SOH)");
        part_ = Part::HeaderLength;
        break;
      case Part::HeaderLength:
        if (byte < 3) return Fail("the header block is too short");
        left_ = byte;
        part_ = Part::Header;
        break;
      case Part::Header:
        header_.push_back(c);
        // The result is not needed here: a refused header sets `state_`, which the check below the
        // switch returns.
        if (--left_ == 0) TakeHeader();
        break;
      case Part::BlockType:
        if (c == kStx) {
          part_ = Part::BlockLength;
        } else if (c == kEot) {
          part_ = Part::Checksum;
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "%02X", byte);
          return Fail(std::string("a block of unknown type ") + hex + " (neither STX nor EOT)");
        }
        break;
      case Part::BlockLength:
        left_ = byte == 0 ? 256 : byte;
        // Checked before the block's first byte is stored, so `data_` never grows past `maxData_`.
        if (data_.size() + left_ > maxData_) return Fail("the message is longer than it may be");
        part_ = Part::Block;
        break;
      case Part::Block:
        data_.push_back(c);
        sum_ += byte;
        if (--left_ == 0) part_ = Part::BlockType;
        break;
      case Part::Checksum:
        if (((sum_ + byte) & 0xff) != 0) return Fail("checksum error");
        state_ = State::Done;
        break;
    }
    if (state_ == State::Error) return state_;
  }
  return state_;
}

}  // namespace vxq

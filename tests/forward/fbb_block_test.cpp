// The blocks of FBB's compressed forwarding: header, data blocks, end and checksum.
#include "forward/fbb_block.h"

#include <gtest/gtest.h>

#include "core/sjis.h"

namespace vxq {
namespace {

using State = FbbBlockReader::State;

// What FBB 7.0.11 sent for a message asked from offset 1000: its header, a first block of six
// bytes (the CRC and the length), then the rest (cut short here, with its own checksum).
const std::string kFbbResumed = std::string("\x01\x14Long English\0  1000\0", 22) +
                                std::string("\x02\x06\xde\x7f\x6a\x4c\x00\x00", 8) +
                                std::string("\x02\x02\x02\xfa\x04", 5) + "\xf1";

FbbBlockReader Read(const std::string& bytes, size_t max = 4096) {
  FbbBlockReader reader(max);
  size_t at = 0;
  while (reader.state() == State::More && at < bytes.size()) {
    const size_t n = std::min(reader.Wanted(), bytes.size() - at);
    reader.Feed(std::string_view(bytes).substr(at, n));
    at += n;
  }
  EXPECT_TRUE(reader.state() != State::Done || at == bytes.size()) << "read past the end";
  return reader;
}

TEST(FbbBlock, ReadsWhatFbbSends) {
  const FbbBlockReader r = Read(kFbbResumed);
  ASSERT_EQ(r.state(), State::Done) << r.Error();
  EXPECT_EQ(r.Title(), "Long English");
  EXPECT_EQ(r.Offset(), 1000);
  EXPECT_EQ(r.Data(), std::string("\xde\x7f\x6a\x4c\x00\x00\x02\xfa", 8));
}

TEST(FbbBlock, WritesBlocksOfFbbsSizeAndReadsThemBack) {
  for (size_t size : {0, 1, 249, 250, 251, 256, 1000}) {
    SCOPED_TRACE(size);
    std::string data;
    for (size_t i = 0; i < size; ++i) data.push_back(static_cast<char>(i * 7 + 1));
    const std::string wire = WriteFbbBlocks("Title", 0, data);
    // SOH, count, "Title" NUL "     0" NUL; STX n data ...; EOT sum
    EXPECT_EQ(wire.substr(0, 15), std::string("\x01\x0dTitle\0     0\0", 15));
    EXPECT_EQ(wire.size(), 15 + data.size() + 2 * ((size + kFbbBlockData - 1) / kFbbBlockData) + 2);
    const FbbBlockReader r = Read(wire);
    ASSERT_EQ(r.state(), State::Done) << r.Error();
    EXPECT_EQ(r.Data(), data);
    EXPECT_EQ(r.Offset(), 0);
  }
  // The header holds 80 bytes of title, cut before a character that would not fit whole.
  const std::string title = std::string(79, 'a') + ToSjis("表");
  EXPECT_EQ(Read(WriteFbbBlocks(title, 12, "x")).Title(), std::string(79, 'a'));
  EXPECT_EQ(Read(WriteFbbBlocks(title, 12, "x")).Offset(), 12);
}

TEST(FbbBlock, EndsWithTheReasonOnBadInput) {
  const std::string good = WriteFbbBlocks("T", 0, "abc");
  std::string badSum = good;
  badSum.back() = static_cast<char>(badSum.back() + 1);
  std::string changed = good;
  changed[13] = 'x';  // a data byte: the sum no longer matches
  const struct {
    std::string bytes;
    const char* error;
  } rows[] = {
      {badSum, "checksum error"},
      {changed, "checksum error"},
      {"FS +\r", "the message does not start with a header block (SOH)"},
      {std::string("\x01\x02\0\0", 4), "the header block is too short"},
      {std::string("\x01\x05T\0  0x", 7), "the header block is not title, NUL, offset, NUL"},
      {std::string("\x01\x05T\0 x\0", 7), "the header block's offset is not a number"},
      {std::string("\x01\x04T\0\0\0", 6), "the header block's offset is not a number"},
      {std::string("\x01\x0aT\0"
                   "1234567\0",
                   12),
       "the header block's offset is not a number"},
      {std::string("\x01\x04T\0"
                   "0\0\x03",
                   7),
       "a block of unknown type 03 (neither STX nor EOT)"},
      {std::string("\x01\x04T\0"
                   "0\0\x02\x00",
                   8),
       "the message is longer than it may be"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.error);
    const FbbBlockReader r = Read(row.bytes, 100);
    EXPECT_EQ(r.state(), State::Error);
    EXPECT_EQ(r.Error(), row.error);
  }
  FbbBlockReader reader(100);
  EXPECT_EQ(reader.Feed(good + "F"), State::Error) << "more than it wanted";
}

}  // namespace
}  // namespace vxq

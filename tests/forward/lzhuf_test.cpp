// The compression of FBB's compressed forwarding, against what FBB 7.0.11 itself sent
// (tests/data/lzhuf: the texts and FBB's B1 forms of them, recorded from its forwarding).
#include "forward/lzhuf.h"

#include <gtest/gtest.h>

#include <random>

#include "forward/lzhuf_fixture.h"

namespace vxq {
namespace {

using test::LzhufFixture;

constexpr size_t kMax = 1 << 20;

TEST(Lzhuf, MatchesFbbByteForByte) {
  const struct {
    const char* name;
    const char* why;
  } rows[] = {
      {"fbb_net_en", "a short English bulletin with FBB's R: line and header lines"},
      {"fbb_personal_en", "a personal message of one line"},
      {"fbb_bulletin_ja", "Shift-JIS text with NEC characters, past the first 2 KB"},
      {"fbb_long_en", "19 KB: the window wraps many times, old positions leave the tree"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + ": " + row.why);
    const std::string text = LzhufFixture(std::string(row.name) + ".txt");
    const std::string fbb = LzhufFixture(std::string(row.name) + ".b1");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(LzhufEncodeB1(text), fbb);
    EXPECT_EQ(LzhufDecodeB1(fbb, kMax), text);
  }
}

TEST(Lzhuf, RoundTripsWhatFbbNeverSentUs) {
  std::mt19937 random(29);
  std::string bytes;  // every byte value: deep Huffman codes
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(random() & 0xff));
  std::string counts;  // more symbols than the Huffman counts hold: they are halved
  for (int i = 0; i < 120000; ++i) counts.push_back(static_cast<char>('a' + random() % 3));
  const std::string rows[] = {
      "",
      "x",
      std::string(5000, ' '),  // matches into the blanks the window starts with
      std::string(200, 'A') + "B" + std::string(200, 'A'),  // matches of the longest length
      bytes,
      counts,
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE(text.size());
    const auto back = LzhufDecode(LzhufEncode(text), kMax);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == text);
  }
  EXPECT_EQ(LzhufEncode("").size(), 4u) << "the length alone";
}

TEST(Lzhuf, RefusesBadStreams) {
  const std::string good = LzhufFixture("fbb_net_en.b1");
  std::string flipped = good;
  flipped[40] ^= 0x10;
  EXPECT_FALSE(LzhufDecodeB1(flipped, kMax)) << "the CRC catches a changed byte";
  EXPECT_FALSE(LzhufDecodeB1(good.substr(0, good.size() - 10), kMax)) << "cut short";
  EXPECT_FALSE(LzhufDecode(good.substr(2, good.size() - 12), kMax)) << "ends before the text";
  EXPECT_FALSE(LzhufDecodeB1(good, 148)) << "longer than allowed";
  EXPECT_TRUE(LzhufDecodeB1(good, 149));
  EXPECT_FALSE(LzhufDecode("\xff\xff\xff\x7f", kMax)) << "a length of 2 GB is not trusted";
  EXPECT_FALSE(LzhufDecodeB1("", kMax));
}

}  // namespace
}  // namespace vxq

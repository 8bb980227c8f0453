// The KISS framing and the AX.25 frame and address coding, against frames a soundcard modem
// (Direwolf 1.6 on the simulated channel of the radio tests) sent and heard.
#include "link/ax25_frame.h"

#include <gtest/gtest.h>

#include "link/kiss_frame.h"

namespace vxq {
namespace {

std::string Hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TEST(Ax25FrameTest, FramesRecordedFromDirewolf) {
  const struct {
    const char* why;
    const char* hex;  // the frame as the KISS port gave it, without the port byte
    const char* shown;
  } kCases[] = {
      {"our call", "9482628484a6e0948262828486613f", "JA1ABC>JA1BBS: <SABM C P>"},
      {"its answer: a response, final", "948262828486609482628484a6e173",
       "JA1BBS>JA1ABC: <UA R F>"},
      {"an I frame whose text holds FEND and FESC",
       "9482628484a6e09482628284866100f048656c6c6f20c0db204a41314242530d",
       "JA1ABC>JA1BBS: <I C S0 R0> 16"},
      {"its acknowledgement", "948262828486609482628484a6e121", "JA1BBS>JA1ABC: <RR R R1>"},
      {"its own I frame acknowledging ours",
       "948262828486e09482628484a66120f05b4642422d372e302e31312d41423146484d5258245d0d",
       "JA1BBS>JA1ABC: <I C S0 R1> 23"},
      {"the end", "9482628484a6e09482628284866153", "JA1ABC>JA1BBS: <DISC C P>"},
      {"a call through two digipeaters, an SSID on the destination",
       "948262b0b2b4ee94826282848660a48a9882b24060ae92888a6440653f",
       "JA1ABC>JA1XYZ-7,RELAY,WIDE2-2: <SABM C P>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::string bytes = Hex(c.hex);
    const auto f = DecodeAx25(bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(MonitorLine(*f), c.shown);
    EXPECT_EQ(EncodeAx25(*f), bytes);  // our coding of the same frame is byte for byte theirs
    // Through KISS and back, whatever the text holds.
    KissReader reader;
    const std::string kiss = EncodeKiss(0, kKissData, bytes);
    reader.Feed(kiss.data(), kiss.size());
    const auto k = reader.Next();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->data, bytes);
  }
}

TEST(Ax25FrameTest, TheHasBeenRepeatedBitAndTheSsids) {
  Ax25Frame f;
  f.dest = *ParseCall("ja1bbs-15");
  f.src = *ParseCall("JA1ABC-1");
  f.via = {*ParseCall("RELAY"), *ParseCall("WIDE2-2")};
  f.via[0].bit = true;
  f.command = false;
  f.type = Ax25Type::RNR;
  f.nr = 7;
  f.pf = true;
  const auto back = DecodeAx25(EncodeAx25(f));
  ASSERT_TRUE(back);
  EXPECT_EQ(MonitorLine(*back), "JA1ABC-1>JA1BBS-15,RELAY*,WIDE2-2: <RNR R F R7>");
}

TEST(Ax25FrameTest, WhatIsNoFrameOrNoCall) {
  const std::string sabm = Hex("9482628484a6e0948262828486613f");
  std::string noEnd = sabm;  // no address ends: the control byte is read as an address
  noEnd[13] = '\x60';
  std::string elevenAddresses = sabm.substr(0, 14);
  for (int i = 0; i < 9; ++i) elevenAddresses += sabm.substr(0, 7);
  elevenAddresses[13] = '\x60';
  elevenAddresses.back() |= 1;
  elevenAddresses += '\x3f';
  std::string badChar = sabm;
  badChar[0] = static_cast<char>('!' << 1);
  const struct {
    const char* why;
    std::string bytes;
  } kCases[] = {
      {"empty", ""},
      {"one address", sabm.substr(0, 7)},
      {"addresses without a control field", sabm.substr(0, 14)},
      {"no last address", noEnd},
      {"more than eight digipeaters", elevenAddresses},
      {"not a call sign character", badChar},
      {"an I frame without its PID", Hex("9482628484a6e09482628284866100")},
  };
  for (const auto& c : kCases) EXPECT_FALSE(DecodeAx25(c.bytes)) << c.why;
  for (const char* bad : {"", "JA1ABCD", "JA1-16", "JA1-", "JA 1", "JA1-1X"})
    EXPECT_FALSE(ParseCall(bad)) << bad;
}

TEST(KissReaderTest, FramesOutOfAByteStream) {
  KissReader r;
  // Noise before the first FEND, padding FENDs, a frame in two reads, the port nibble.
  const std::string stream = "noise" + EncodeKiss(0, kKissData, "one") + "\xC0" +
                             EncodeKiss(3, kKissData, std::string("t\xC0w\xDBo", 5));
  r.Feed(stream.data(), stream.size() - 3);
  r.Feed(stream.data() + stream.size() - 3, 3);
  auto a = r.Next();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->data, "one");
  auto b = r.Next();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->port, 3);
  EXPECT_EQ(b->data, std::string("t\xC0w\xDBo", 5));
  EXPECT_FALSE(r.Next());
  EXPECT_EQ(EncodeKiss(1, kKissTxDelay, "\x1e"), "\xC0\x11\x1e\xC0");
}

TEST(KissReaderTest, ABadEscapeOrAnEndlessFrameIsDroppedWhole) {
  KissReader r;
  const std::string bad = std::string(
      "\xC0\x00"
      "ab\xDB"
      "x"
      "cd\xC0",
      8);
  r.Feed(bad.data(), bad.size());
  EXPECT_FALSE(r.Next());
  const std::string endless = "\xC0" + std::string(KissReader::kMaxFrame + 10, 'x');
  r.Feed(endless.data(), endless.size());
  const std::string good = EncodeKiss(0, kKissData, "after");
  r.Feed(good.data(), good.size());
  auto f = r.Next();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->data, "after");
  EXPECT_EQ(r.Dropped(), 2u);
  // Frames not taken are bounded too.
  for (size_t i = 0; i < KissReader::kMaxWaiting + 5; ++i) r.Feed(good.data(), good.size());
  size_t n = 0;
  while (r.Next()) ++n;
  EXPECT_EQ(n, KissReader::kMaxWaiting);
}

}  // namespace
}  // namespace vxq

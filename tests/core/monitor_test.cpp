#include "core/monitor.h"

#include <gtest/gtest.h>

#include "core/services.h"
#include "support/test_env.h"

namespace vxq {
namespace {

struct CountingUi : test::FakeUi {
  int changes = 0;
  void MonitorChanged() override { ++changes; }
};

TEST(PrtInfo, NormalisesLineEnds) {
  test::TestEnv env;
  CountingUi ui;
  InstallServices(&ui, nullptr, nullptr);
  PrtInfo("abc\ndef\r");
  EXPECT_EQ(Monitor().Text(), "abcdef\r\n");
  PrtInfo("x\r\ny\n\rz");
  EXPECT_EQ(Monitor().Text(), "abcdef\r\nx\r\ny\r\nz");
  EXPECT_EQ(ui.changes, 2);
}

// Control characters show by name; a double-byte character whose trail byte looks like a
// printable ASCII character ("ソ" is 83 5C) stays whole.
TEST(PrtInfo, ControlCharactersShowByName) {
  test::TestEnv env;
  PrtInfo(std::string("a\0\0b\x1a\x7f\tc\x83\x5c\x1b[", 12));
  EXPECT_EQ(Monitor().Text(), "a<NUL><NUL>b<SUB><DEL>\tc\x83\x5c<ESC>[");
}

// What the program sent stands on a line of its own, marked, even after a prompt that came
// without a line end; the disconnect line's NULs and a TNC command's Ctrl-C are visible.
TEST(PrtInfo, SentLinesAreMarked) {
  test::TestEnv env;
  PrtInfo("(1) JA1BBS BBS>");
  PrtSent("L 1 21\r");
  PrtSent(std::string("\0\0\0\0\r", 5));
  PrtSent(
      "\x03\x03\x03"
      "ECHO OFF\r");
  PrtInfo("Line 1\r\n");
  EXPECT_EQ(Monitor().Text(),
            "(1) JA1BBS BBS>\r\n"
            "SEND> L 1 21\r\n"
            "SEND> <NUL><NUL><NUL><NUL>\r\n"
            "SEND> <ETX><ETX><ETX>ECHO OFF\r\n"
            "Line 1\r\n");
}

TEST(PrtInfo, LoneLeadByteWaitsForItsTrail) {
  test::TestEnv env;
  PrtInfo("A\x82");
  EXPECT_EQ(Monitor().Text(), "A");
  PrtInfo(
      "\xa0"
      "B");
  EXPECT_EQ(Monitor().Text(),
            "A\x82\xa0"
            "B");
  // A chunk of one lead byte only shows nothing.
  PrtInfo("\x88");
  EXPECT_EQ(Monitor().Text(),
            "A\x82\xa0"
            "B");
  PrtInfo("\x9f\r\n");
  EXPECT_EQ(Monitor().Text(),
            "A\x82\xa0"
            "B\x88\x9f\r\n");
  // A reset forgets the byte.
  PrtInfo("\x82");
  ResetPrtInfo();
  PrtInfo("C");
  EXPECT_EQ(Monitor().Text(),
            "A\x82\xa0"
            "B\x88\x9f\r\nC");
}

TEST(PrtInfo, LeadByteBeforeLineEndIsDropped) {
  test::TestEnv env;
  PrtInfo("AB\x82\r\n");
  EXPECT_EQ(Monitor().Text(), "AB\r\n");
}

TEST(PrtInfo, BoundDropsTheFront) {
  test::TestEnv env;
  const size_t dropped = Monitor().DroppedFront();
  PrtInfo(std::string(29989, 'a'));
  PrtInfo("0123456789");  // 29999: below the bound
  EXPECT_EQ(Monitor().Text().size(), 29999u);
  EXPECT_EQ(Monitor().DroppedFront(), dropped);
  PrtInfo("b");  // 30000: the first 6000 go
  EXPECT_EQ(Monitor().Text().size(), 24000u);
  EXPECT_EQ(Monitor().DroppedFront() - dropped, 6000u);
  EXPECT_EQ(Monitor().Text().substr(23989), "0123456789b");
}

TEST(PrtInfo, DropKeepsDoubleByteCharactersWhole) {
  test::TestEnv env;
  // A kanji straddles byte 6000: the drop takes it whole.
  const size_t dropped = Monitor().DroppedFront();
  PrtInfo(std::string(5999, 'a') + "\x8a\xbf" + std::string(23000, 'c'));
  PrtInfo(std::string(1000, 'd'));
  EXPECT_EQ(Monitor().DroppedFront() - dropped, 6001u);
  EXPECT_EQ(Monitor().Text()[0], 'c');
}

TEST(PrtInfo, HugeChunksStayBounded) {
  test::TestEnv env;
  const size_t dropped = Monitor().DroppedFront();
  PrtInfo(std::string(1000, 'a'));
  PrtInfo(std::string(40000, 'b'));  // larger than the bound itself: shown whole
  EXPECT_EQ(Monitor().Text(), std::string(40000, 'b'));
  PrtInfo("c");
  EXPECT_LT(Monitor().Text().size(), 30000u);
  EXPECT_EQ(Monitor().DroppedFront() - dropped + Monitor().Text().size(), 41001u);
  // Lone CRs grow by their LF: the bound counts what is appended.
  PrtInfo(std::string(20000, 'd'));
  PrtInfo(std::string(9000, '\r'));
  EXPECT_LT(Monitor().Text().size(), 30000u);
}

}  // namespace
}  // namespace vxq

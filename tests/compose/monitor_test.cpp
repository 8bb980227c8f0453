#include "compose/monitor.h"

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

// The cut of an index line into the fields of an entry.
#include "store/index_file.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace vxq {
namespace {

TEST(MessageCut, FullLineWithTabInTitle) {
  test::TestEnv env;
  MessageEntry e;
  MessageCut("12\tTXT\tNON\tB$\t1234\tALL\tJPN\tJA1XYZ\t990101\t123456\tBID_1\tA\tB\tC", e);
  EXPECT_EQ(e.Number, "12");
  EXPECT_EQ(e.Kind, "TXT");
  EXPECT_EQ(e.Mode, "NON");
  EXPECT_EQ(e.Status, "B$");
  EXPECT_EQ(e.Size, "1234");
  EXPECT_EQ(e.To, "ALL");
  EXPECT_EQ(e.AtBbs, "JPN");
  EXPECT_EQ(e.From, "JA1XYZ");
  EXPECT_EQ(e.Date, "990101");
  EXPECT_EQ(e.Time, "123456");
  EXPECT_EQ(e.Bid, "BID_1");
  EXPECT_EQ(e.Title, "A\tB\tC");
}

TEST(MessageCut, ShortLinesFillWhatTheyHave) {
  test::TestEnv env;
  MessageEntry e;
  e.Title = "old";
  e.Bid = "old";
  MessageCut("7\tTXT\tNON", e);
  EXPECT_EQ(e.Number, "7");
  EXPECT_EQ(e.Mode, "NON");
  EXPECT_EQ(e.Status, "");
  EXPECT_EQ(e.Bid, "");
  EXPECT_EQ(e.Title, "");

  MessageCut("7\t", e);  // a trailing TAB gives an empty second field
  EXPECT_EQ(e.Number, "7");
  EXPECT_EQ(e.Kind, "");

  MessageCut("", e);
  EXPECT_TRUE(e.Blank());
  MessageCut("\t\t\t\t\t\t\t\t\t\t\t", e);  // eleven TABs: every field empty
  EXPECT_TRUE(e.Blank());
  EXPECT_EQ(e.Title, "");
}

}  // namespace
}  // namespace vxq

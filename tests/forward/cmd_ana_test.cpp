// CmdAna: the fields of a received message from a BBS's send command.
#include "forward/cmd_ana.h"

#include <gtest/gtest.h>

#include "core/sjis.h"

namespace vxq {
namespace {

// One command line with the fields expected from it; `why` names the row in a failure report.
struct Row {
  const char* why;
  std::string line;
  // `status` is the type letter plus "F", so "SB" gives "BF" and a bare "S" gives only "F". `bid`
  // is written without its "$".
  std::string status, to, atBbs, from, bid;
};

TEST(CmdAna, FillsTheRecordFromTheWords) {
  const Row rows[] = {
      {"the full form", "SB ALL @ JPN < NOCALL $12345_NOCALL", "BF", "ALL", "JPN", "NOCALL",
       "12345_NOCALL"},
      {"a mail with no more than its addressee", "SP NOCALL", "PF", "NOCALL", "", "", ""},
      {"markers only as words of their own: '@JPN' gives no @BBS", "SB  ALL   @JPN", "BF", "ALL",
       "", "", ""},
      {"runs of blanks and blanks around the line", "  SB   ALL  @  WW   <  JA1DEF  ", "BF", "ALL",
       "WW", "JA1DEF", ""},
      {"letters upper-cased, the BID as received", "sp ja1abc @ ja1bbs < ja1def $mid_1", "PF",
       "JA1ABC", "JA1BBS", "JA1DEF", "mid_1"},
      {"a marker as the last word leaves its field empty", "SB ALL <", "BF", "ALL", "", "", ""},
      {"the first of two markers counts", "SB ALL @ WW @ JPN < A < B $1 $2", "BF", "ALL", "WW", "A",
       "1"},
      {"a '$' word before the fields is the BID; '$' alone is an empty one", "ST X $ @ Y", "TF",
       "X", "Y", "", ""},
      {"the addressee is never taken for a marker's word", "SB @ JPN", "BF", "@", "", "", ""},
      {"a bare S has no type letter", "S", "F", "", "", "", ""},
      {"an empty line", "", "F", "", "", "", ""},
      {"Shift-JIS trail bytes that look like letters stay as they are",
       "SB " + ToSjis("掲示") + " @ " + ToSjis("ａｂ"), "BF", ToSjis("掲示"), ToSjis("ａｂ"), "",
       ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    MessageEntry e;
    // A leftover value shows that a line without a "$" word empties the BID instead of keeping the
    // old one.
    e.Bid = "old";
    // A failed ASSERT leaves the whole test, so the rows after it are not run.
    ASSERT_EQ(CmdAna(r.line, e), 0);
    EXPECT_EQ(e.Status, r.status);
    EXPECT_EQ(e.To, r.to);
    EXPECT_EQ(e.AtBbs, r.atBbs);
    EXPECT_EQ(e.From, r.from);
    EXPECT_EQ(e.Bid, r.bid);
  }
}

TEST(CmdAna, HoldsAtMostTwentyOneWords) {
  std::string line = "SB ALL @ WW < JA1DEF $1_JA1DEF";  // 7 words
  // Adds 14 words to the 7, which makes exactly 21, the most that is accepted.
  for (int words = 7; words < 21; ++words) line += " w";
  MessageEntry e;
  EXPECT_EQ(CmdAna(line, e), 0);
  EXPECT_EQ(e.Bid, "1_JA1DEF");
  // A fresh entry, so an empty Status after the -1 shows that the refused line did not fill it.
  // That check has to come before the last call, which reuses this entry and succeeds.
  MessageEntry untouched;
  // The 22nd word is one too many.
  EXPECT_EQ(CmdAna(line + " w", untouched), -1);
  EXPECT_EQ(untouched.Status, "");
  EXPECT_EQ(CmdAna(line + "   ", untouched), 0) << "trailing blanks are no word";
}

}  // namespace
}  // namespace vxq

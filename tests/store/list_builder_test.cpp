/*
 * Checks how table entries become rows of the message list. ListLine formats one entry into fixed
 * columns, StatusPasses tests the status against a key, and BuildList applies that key and three
 * address patterns from the newest entry to the oldest. Each row carries its table index, which
 * need not match its message number.
 */
#include "store/list_builder.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

using ListBuilderTest = StoreTest;

TEST_F(ListBuilderTest, LineColumns) {
  MessageEntry e = Entry(7, "B$", "ALL", "JPN", "JA1AAA", "261220", "Title\there");
  // A size wider than its five columns loses its leading digits: 123456 is shown as 23456.
  e.Size = "123456";
  e.Time = "093015";
  //                  1    6   10   16     23     30     37       46    52
  EXPECT_EQ(ListLine(e), "00007 B$  23456 ALL   @JPN    JA1AAA 26/12/20 09:30 Title\there");
  // The opposite case, with short date, time and size. Missing digits become spaces while the
  // separators stay, so the columns after them do not move. Long call signs and BBS names are cut
  // to six characters.
  e = Entry(123, "P K", "JA1XYZABC", "JA1BBS.TKY.JPN", "JA2BBBB", "2612", "");
  e.Size = "99";
  e.Time = "1";
  EXPECT_EQ(ListLine(e), "00123 P K    99 JA1XYZ@JA1BBS JA2BBB 26/12/   1 :   ");
}

TEST_F(ListBuilderTest, CutNeverSplitsADoubleByteCharacter) {
  MessageEntry e = Entry(1, "BF", "AB\x88\xa0\x88\xa0", "", "\x88\xa0\x88\xa0\x88\xa0\x88\xa0");
  const std::string line = ListLine(e);
  EXPECT_EQ(line.substr(16, 6), "AB\x88\xa0\x88\xa0");
  EXPECT_EQ(line.substr(30, 6), "\x88\xa0\x88\xa0\x88\xa0");
  // Seven bytes for a column of six: the cut would fall inside the second double-byte character.
  // That character is dropped whole and a space fills the column, so the @ stays in place.
  e.To = "ABC\x88\xa0\x88\xa0";
  EXPECT_EQ(ListLine(e).substr(16, 7), "ABC\x88\xa0 @");
}

TEST_F(ListBuilderTest, HeaderInBothLanguages) {
  EXPECT_EQ(ListHeader(), ToSjis("Msg#  ") + "Stat" + " Size " + ToSjis("宛先  ") + "@BBS    " +
                              ToSjis("送信者 ") + ToSjis("日付     ") + ToSjis("時刻  ") +
                              ToSjis("題名"));
  AppState().LanguageEnglish = 1;
  EXPECT_EQ(ListHeader(), std::string("Msg#  ") + "Stat" + " Size " + "To    " + "@BBS    " +
                              "From   " + "Day      " + "Time  " + "Title");
}

TEST_F(ListBuilderTest, StatusTest) {
  // Only the third status character is compared. A plain key needs that character to be there and
  // equal; a key with ! passes when it differs or is missing.
  struct Case {
    const char* status;
    const char* key;
    bool passes;
  } cases[] = {
      {"BF", "!K", true},   {"BF", "K", false},  {"BF", "H", false},  // no third character
      {"BFK", "!K", false}, {"BFK", "K", true},  {"B$H", "H", true},
      {"B$H", "!K", true},  {"B$H", "K", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StatusPasses(c.status, c.key), c.passes) << c.status << " " << c.key;
}

TEST_F(ListBuilderTest, NewestFirstAndAtMost399) {
  // Every hundredth entry is marked as deleted. The blank slot of the empty table is at index 0,
  // so message n sits at index n.
  for (int n = 1; n <= 500; ++n) Table().Append(Entry(n, n % 100 ? "BF" : "BFK"));
  const std::vector<ListRow> rows = BuildList("!K", "*", "*", "*");
  ASSERT_EQ(rows.size(), 399u);
  EXPECT_EQ(ListLineNumber(rows.front().line), 500 - 1);  // 500 is marked
  EXPECT_EQ(rows.front().index, 499);
  EXPECT_EQ(ListLineNumber(rows.back().line), 97);  // 403 entries, 4 of them marked
}

TEST_F(ListBuilderTest, Patterns) {
  // Replaces the whole table, the blank slot included, so the first entry is at index 0.
  Table().Entries() = {Entry(1, "BF", "JA1XYZ", "", "JA2AAA"),
                       Entry(2, "BF", "JA1ABC", "JA1BBS", "JA2AAA"),
                       Entry(3, "BF", "JA2XYZ", "JA2BBS", "JA3CCC")};
  auto numbers = [](const char* to, const char* at, const char* from) {
    std::vector<long> out;
    for (const ListRow& r : BuildList("!K", to, at, from)) out.push_back(ListLineNumber(r.line));
    return out;
  };
  EXPECT_EQ(numbers("ja1*", "*", "*"), (std::vector<long>{2, 1}));  // patterns in upper case
  EXPECT_EQ(numbers("*", "JA2*", "*"), (std::vector<long>{3, 1}));  // empty @BBS passes
  EXPECT_EQ(numbers("*", "*", "JA3CCC"), (std::vector<long>{3}));
  // The ? stands for one character, and [!X] for one that is not X. Entry 1 passes the second
  // pattern only because its @BBS is empty.
  EXPECT_EQ(numbers("JA?XYZ", "[!X]*", "*"), (std::vector<long>{3, 1}));
}

TEST_F(ListBuilderTest, BlankSlotCountsButShowsNoLine) {
  Table().Append(Entry(1, "BF"));  // the table starts with the blank slot of an empty index
  const std::vector<ListRow> rows = BuildList("!K", "*", "*", "*");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].index, 1);
}

}  // namespace
}  // namespace vxq::test

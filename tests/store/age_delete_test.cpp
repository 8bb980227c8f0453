/*
 * Tests the marking of old messages as deleted, which here only changes an entry's status in the
 * table. DeleteByAge is tried directly with patterns and a day count, then the two dialog steps:
 * DayCountInput turns typed text into days, and DeleteOldMessages marks and stores the count. The
 * last test follows a message through list, trash and revival. Table() and AppState() are shared
 * state, so a test that fills the table by hand and then deletes by age must also set IndexLoaded.
 */
#include "store/age_delete.h"

#include <gtest/gtest.h>

#include "config/profile.h"
#include "store/list_builder.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

using AgeDeleteTest = StoreTest;  // the test clock stands at 2026-12-20

// The age limit is inclusive: with 7 days and the clock at 261220, 261213 is marked and 261214
// stays. K belongs in the third place of the status, so it replaces the H of "B$H", is appended to
// "PF", and follows a filling blank after "B", giving "B K".
TEST_F(AgeDeleteTest, MarksByAgeAndPatterns) {
  struct Case {
    const char* why;
    MessageEntry entry;
    const char* to;
    const char* at;
    const char* from;
    int days;
    const char* status;  // afterwards
  } cases[] = {
      {"8 days old", Entry(1, "BF", "ALL", "JPN", "A", "261212"), "*", "*", "*", 7, "BFK"},
      {"7 days old", Entry(1, "BF", "ALL", "JPN", "A", "261213"), "*", "*", "*", 7, "BFK"},
      {"6 days old", Entry(1, "BF", "ALL", "JPN", "A", "261214"), "*", "*", "*", 7, "BF"},
      {"held: K in place of H", Entry(1, "B$H", "ALL", "JPN", "A", "261201"), "*", "*", "*", 7,
       "B$K"},
      {"two characters: K appended", Entry(1, "PF", "ALL", "JPN", "A", "261201"), "*", "*", "*", 7,
       "PFK"},
      {"already marked: untouched", Entry(1, "B K", "ALL", "JPN", "A", "261201"), "*", "*", "*", 7,
       "B K"},
      {"a K anywhere counts as marked", Entry(1, "KF", "ALL", "JPN", "A", "261201"), "*", "*", "*",
       7, "KF"},
      {"empty date counts as old", Entry(1, "BF", "ALL", "JPN", "A", ""), "*", "*", "*", 30, "BFK"},
      {"malformed date counts as old", Entry(1, "BF", "ALL", "JPN", "A", "26AB20"), "*", "*", "*",
       30, "BFK"},
      {"today with 0 days", Entry(1, "BF", "ALL", "JPN", "A", "261220"), "*", "*", "*", 0, "BFK"},
      {"To must equal exactly", Entry(1, "BF", "ALL", "JPN", "A", "261201"), "AL*", "*", "*", 7,
       "BF"},
      {"all three patterns equal", Entry(1, "BF", "ALL", "JPN", "A", "261201"), "ALL", "JPN", "A",
       7, "BFK"},
      {"sender differs", Entry(1, "BF", "ALL", "JPN", "A", "261201"), "*", "*", "B", 7, "BF"},
      {"a one-character code does not fail", Entry(1, "B", "ALL", "JPN", "A", "261201"), "*", "*",
       "*", 7, "B K"},
  };
  for (const Case& c : cases) {
    Table().Entries() = {c.entry};
    // With this flag false, DeleteByAge would load the index first and replace the entry set by
    // hand.
    AppState().IndexLoaded = true;
    DeleteByAge(c.to, c.at, c.from, c.days);
    EXPECT_EQ(Table()[0].Status, c.status) << c.why;
  }
}

TEST_F(AgeDeleteTest, LoadsTheIndexFirstAndCountsWhatItMarked) {
  // Entry 2 has the default date 261220, today, so a limit of 30 days takes only entry 1.
  WriteStore({Entry(1, "BF", "ALL", "JPN", "A", "260101"), Entry(2, "BF")});
  EXPECT_EQ(DeleteByAge("*", "*", "*", 30), 1);
  EXPECT_TRUE(AppState().IndexLoaded);
  EXPECT_EQ(Table()[0].Status, "BFK");
}

// Marked, it leaves the normal list for the trash; revived, it keeps two characters.
TEST_F(AgeDeleteTest, DialogDayCount) {
  // nullopt means the text is refused, while 0 is a valid count; callers must keep the two apart.
  struct Case {
    const char* text;
    std::optional<int> days;
  } cases[] = {
      {"30", 30},
      {" 7 ", 7},
      {"0", 0},
      {"", std::nullopt},    // nothing typed
      {"7x", std::nullopt},  // not a number
      {"-3", std::nullopt},  // a negative age would take every message
      {"9999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DayCountInput(c.text), c.days) << c.text;
}

TEST_F(AgeDeleteTest, DialogOkMarksAndKeepsTheDayCountUnlessZero) {
  auto deleteDay = [] {
    return ProfileString("Config", "DeleteDay", "<none>", 10, AppState().SettingsPath);
  };
  // The entries are 49 and 5 days old, so 30 days marks just the first.
  Table().Entries() = {Entry(1, "BF", "ALL", "JPN", "A", "261101"),
                       Entry(2, "BF", "ALL", "JPN", "A", "261215")};
  AppState().IndexLoaded = true;
  // Zero does nothing here, although DeleteByAge with 0 days would mark both entries.
  EXPECT_EQ(DeleteOldMessages(0).marked, 0);
  EXPECT_EQ(deleteDay(), "<none>");
  EXPECT_FALSE(AppState().StoreChanged);
  EXPECT_EQ(DeleteOldMessages(30).marked, 1);
  EXPECT_EQ(deleteDay(), "30");
  EXPECT_TRUE(AppState().StoreChanged);
  EXPECT_EQ(Table()[0].Status + Table()[1].Status, "BFKBF");
}

TEST_F(AgeDeleteTest, LifeOfADeletedMessage) {
  Table().Entries() = {Entry(1, "B$"), Entry(2, "B$H", "ALL", "JPN", "JA1XYZ")};
  // The three "*" patterns let everything through, so the status key alone decides what is listed;
  // the highest number comes first.
  auto listed = [](const char* key) {
    std::vector<long> numbers;
    for (const ListRow& r : BuildList(key, "*", "*", "*"))
      numbers.push_back(ListLineNumber(r.line));
    return numbers;
  };
  EXPECT_EQ(listed("!K"), (std::vector<long>{2, 1}));
  EXPECT_EQ(listed("H"), (std::vector<long>{2}));
  // K overwrites H, so the message leaves the H list as well as the normal one.
  MarkDeleted(Table()[1]);
  EXPECT_EQ(Table()[1].Status, "B$K");
  EXPECT_EQ(listed("!K"), (std::vector<long>{1}));
  EXPECT_EQ(listed("K"), (std::vector<long>{2}));
  EXPECT_EQ(listed("H"), (std::vector<long>{}));
  // Revive cuts the third character off. The H that K replaced is not restored: "B$H" became "B$K"
  // and ends as "B$".
  Revive(Table()[1]);
  EXPECT_EQ(Table()[1].Status, "B$");
  EXPECT_EQ(listed("K"), (std::vector<long>{}));
}

}  // namespace
}  // namespace vxq::test

// The list menu table as its settings dialog edits it, and the file it writes.
#include "config/list_menu.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "support/test_env.h"

namespace vxq {
namespace {

using namespace test;

TEST(ListMenu, EditsKeepTheLabelUpperCaseThePatternsAndRefuseWhatTheyMust) {
  TestEnv env;
  // ListMenu() hands out the table itself, so clearing it here empties what ListMenuAdd appends
  // to.
  ListMenu().clear();
  EXPECT_EQ(ListMenuAdd({"My net", "all", "jpn", "ja1*"}), ListMenuEdit::Done);
  EXPECT_EQ(ListMenu()[0].label, "My net");
  // Joining the three patterns checks them in one go: ALL, JPN and JA1*. Only the label keeps its
  // lower case.
  EXPECT_EQ(ListMenu()[0].to + ListMenu()[0].atBbs + ListMenu()[0].call, "ALLJPNJA1*");
  EXPECT_EQ(ListMenuAdd({"x", "ALL", "", "*"}), ListMenuEdit::Incomplete);
  EXPECT_EQ(ListMenuRefusal(ListMenuEdit::Incomplete), ToSjis("すべての項目を入力して下さい"));
  // The refused entry was not added, so the table has one row and index 1 is just past its end.
  EXPECT_EQ(ListMenuChange(1, {"x", "A", "B", "C"}), ListMenuEdit::NoEntry);
  EXPECT_EQ(ListMenuDelete(-1), ListMenuEdit::NoEntry);

  // Starts at 1 because "My net" already has the first place. The loop fills the table exactly to
  // kListMenuMax.
  for (int i = 1; i < kListMenuMax; ++i)
    ASSERT_EQ(ListMenuAdd({"L" + std::to_string(i), "A", "B", "C"}), ListMenuEdit::Done);
  EXPECT_EQ(ListMenuAdd({"101st", "A", "B", "C"}), ListMenuEdit::Full);
  EXPECT_EQ(ListMenuRefusal(ListMenuEdit::Full), ToSjis("これ以上追加できません"));
  EXPECT_EQ(ListMenuCount(), kListMenuMax);

  // Deleting closes the gap, so L1 moves from index 1 to index 0.
  EXPECT_EQ(ListMenuDelete(0), ListMenuEdit::Done);
  EXPECT_EQ(ListMenu()[0].label, "L1");
  EXPECT_EQ(ListMenuChange(0, {"First", "qst", "*", "*"}), ListMenuEdit::Done);
  EXPECT_EQ(ListMenu()[0].to, "QST");
}

TEST(ListMenu, AnEmptyLabelIsTheFirstFreePlace) {
  TestEnv env;
  ListMenu() = {{"A", "ALL", "*", "*"}, {"", "", "", ""}, {"C", "QST", "*", "*"}};
  // Counting stops at the first empty label, so C is not counted although it is in the table. Once
  // B fills the gap, the count runs on to 3.
  EXPECT_EQ(ListMenuCount(), 1);
  ASSERT_EQ(ListMenuAdd({"B", "X", "Y", "Z"}), ListMenuEdit::Done);
  EXPECT_EQ(ListMenu()[1].label, "B");
  EXPECT_EQ(ListMenuCount(), 3);
}

TEST(ListMenu, SavedFileReadsBackAndAnEmptyTableRemovesIt) {
  TestEnv env;
  const std::string path = env.Path(kListMenuFile);
  ListMenu() = {{"Net, JA1", "ALL", "JPN", "*"}, {"Mail", "JA1XYZ", "*", "*"}};
  ASSERT_TRUE(SaveListMenu(path));
  // Only the field that contains a comma is put in quotes.
  EXPECT_EQ(env.Read(kListMenuFile), "\"Net, JA1\",ALL,JPN,*\r\nMail,JA1XYZ,*,*\r\n");
  // This is a copy and not a reference, because LoadListMenu refills the table that it is compared
  // with.
  const std::vector<ListMenuEntry> before = ListMenu();
  ASSERT_TRUE(LoadListMenu(path));
  ASSERT_EQ(ListMenu().size(), 2u);
  EXPECT_EQ(ListMenu()[0].label, "Net, JA1") << "a label with a comma keeps it";
  EXPECT_EQ(ListMenu()[1].to, before[1].to);
  ListMenu().clear();
  ASSERT_TRUE(SaveListMenu(path));
  EXPECT_FALSE(env.Exists(kListMenuFile));
}

}  // namespace
}  // namespace vxq

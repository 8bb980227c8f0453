// The reservation lists: the last lists newest first, the lines chosen, written whole.
#include "autopilot/read_next.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace vxq {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

TEST(ReadNext, UnreadLinesNewestFirstWithoutNeighbouringRepeats) {
  struct Case {
    Lines file;
    Lines shown;
  } cases[] = {
      {{"A", "A", "B"}, {"B", "A"}},
      {{"A", "B", "A"}, {"A", "B", "A"}},  // only neighbours are repeats
      {{"A", "B", "B", "B"}, {"B", "A"}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(UnreadLines(c.file), c.shown);
}

TEST(ReadNext, LoadAddAndSave) {
  TestEnv env;
  env.Write("READNEXT.TXT", "  105 B ALL\r\n");
  // No list file: the reservations still show, so that OK keeps them.
  ReadNextLists lists = LoadReadNextLists();
  EXPECT_FALSE(lists.listFound);
  EXPECT_EQ(lists.readNext, Lines{"  105 B ALL"});

  env.Write("LIST.TXT", "  101 B ALL\r\n  102 P JA1ABC\r\n  102 P JA1ABC\r\n");
  lists = LoadReadNextLists();
  EXPECT_EQ(lists.listLines.size(), 3u);
  EXPECT_EQ(lists.unread, (Lines{"  102 P JA1ABC", "  101 B ALL"}));
  EXPECT_TRUE(AddReadNext(lists.readNext, "  102 P JA1ABC"));
  EXPECT_FALSE(AddReadNext(lists.readNext, "  102 P JA1ABC"));
  ASSERT_TRUE(SaveReadNext(lists.readNext));
  EXPECT_EQ(env.Read("READNEXT.TXT"), "  105 B ALL\r\n  102 P JA1ABC\r\n");

  ASSERT_TRUE(SaveReadNext({}));
  EXPECT_FALSE(env.Exists("READNEXT.TXT"));
  EXPECT_TRUE(DeleteUnreadFile());
  EXPECT_FALSE(env.Exists("LIST.TXT"));
  EXPECT_TRUE(DeleteUnreadFile()) << "a missing file is no error";
}

}  // namespace
}  // namespace vxq

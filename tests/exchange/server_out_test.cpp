/*
 * Checks the table of archive outputs and the copying of stored messages into the files it names.
 * The first tests call the parse, format and add-check functions directly on strings and entries.
 * The others write SERVER.VXQ, then store a message through Receive or Post, and the hook
 * installed by the fixture appends a block to the file of each matching entry. The table must
 * therefore be in place before the message is stored. A failing output shows up in message boxes,
 * the log and the line's state, while storing still returns 0.
 */
#include "exchange/server_out.h"

#include <gtest/gtest.h>

#include "exchange/archive_table.h"
#include "exchange/exchange_fixture.h"
#include "link/line.h"
#include "store/store_write.h"
#include "support/fake_line.h"

namespace vxq::test {
namespace {

// An entry takes two lines, the output path and then recipient, BBS and sender split at commas. A
// short or missing pattern line still yields an entry with empty fields, and Complete() is what
// tells it apart.
TEST(ArchiveTable, ParseAndFormat) {
  struct Case {
    const char* text;
    ArchiveEntry first;
    bool complete;
  } cases[] = {
      {"/a/ALL.TXT\r\nALL,*,*\r\n", {"/a/ALL.TXT", "ALL", "*", "*"}, true},
      // The sender is all after the second comma.
      {"X\r\nALL,JPN,JA1*,Z\r\n", {"X", "ALL", "JPN", "JA1*,Z"}, true},
      {"X\r\nALL,JPN\r\n", {"X", "ALL", "JPN", ""}, false},
      {"X\r\n,JPN,*\r\n", {"X", "", "JPN", "*"}, false},
      // An output line without its pattern line at the end of the file.
      {"X\r\n", {"X", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    const auto table = ParseArchiveTable(c.text);
    // Must stop the test on a mismatch, since table[0] is read next.
    ASSERT_EQ(table.size(), 1u) << c.text;
    EXPECT_EQ(table[0], c.first) << c.text;
    EXPECT_EQ(table[0].Complete(), c.complete) << c.text;
  }
  // Saving leaves incomplete entries out.
  EXPECT_EQ(FormatArchiveTable({{"A", "ALL", "*", "*"}, {"B", "", "*", "*"}}), "A\r\nALL,*,*\r\n");
}

// The check rewrites the entry it is given, putting the three patterns in upper case. The
// duplicate test ignores case in the path as well, so /ARC/ALL.TXT collides with /arc/All.txt.
TEST(ArchiveTable, AddChecks) {
  const std::vector<ArchiveEntry> table{{"/arc/All.txt", "ALL", "*", "*"}};
  std::string why;
  ArchiveEntry e{"/arc/x.txt", "all", "jpn", "ja1*"};
  EXPECT_TRUE(CheckArchiveAdd(table, e, why));
  EXPECT_EQ(e, (ArchiveEntry{"/arc/x.txt", "ALL", "JPN", "JA1*"}));  // the path keeps its case
  ArchiveEntry same{"/ARC/ALL.TXT", "all", "*", "*"};
  EXPECT_FALSE(CheckArchiveAdd(table, same, why));
  EXPECT_EQ(why, ToSjis("追加した項目は設定済みです"));
  ArchiveEntry empty{"/arc/y.txt", "ALL", "", "*"};
  EXPECT_FALSE(CheckArchiveAdd(table, empty, why));
  EXPECT_EQ(why, ToSjis("未設定項目があります"));
}

class ServerOutTest : public ExchangeTest {
 protected:
  // Runs after the base constructor has installed the hooks and loaded the store, so these values
  // replace whatever that left. A test may still change them before its first message.
  ServerOutTest() {
    AppSettings().ServerEnable = "ON";
    AppSettings().Mode = "AUTO";
  }
  void WriteTable(const std::string& text) { env.Write("SERVER.VXQ", text); }
};

TEST_F(ServerOutTest, TwoBulletinsToAllGiveTwoBlocks) {
  WriteTable(env.Path("ALL.TXT") + "\r\nALL,*,*\r\n");
  ASSERT_EQ(Receive("Line 1\r\nLine 2\r\n", "B$", "ALL", "JPN", "JA2ABC", "First", "7_JA2ABC"), 0);
  ASSERT_EQ(Receive("Other\r\n", "BF", "JA1XYZ", "", "JA2ABC", "Not for ALL"), 0);
  ASSERT_EQ(Receive("Third\r\n", "BF", "ALL", "JA1BBS", "JA3DEF", "Second"), 0);
  EXPECT_EQ(env.Read("ALL.TXT"),
            "SB ALL @ JPN < JA2ABC\r\nFirst\r\nLine 1\r\nLine 2\r\n/EX\r\n"
            "SB ALL @ JA1BBS < JA3DEF\r\nSecond\r\nThird\r\n/EX\r\n");
}

TEST_F(ServerOutTest, CommandLines) {
  WriteTable(env.Path("OUT.TXT") + "\r\n*,*,*\r\n");
  // An own bulletin carries its BID; received messages always go out as "SB" without one.
  ASSERT_EQ(Post("Hi\r\n", "B$", "all", "jpn", "Own"), 0);
  ASSERT_EQ(Receive("Mail\r\n", "P$", "JA1XYZ", "JA1BBS", "JA2ABC", "Mail", "9_JA2ABC"), 0);
  ASSERT_EQ(Post("Hi\r\n", "P ", "ja2abc", "", "Own mail"), 0);
  const std::vector<std::string> lines = SplitLines(env.Read("OUT.TXT"));
  std::vector<std::string> commands;
  // Titles, header lines and texts share the file with the commands; only a line that starts with
  // S and has a sender part counts.
  for (const std::string& l : lines)
    if (l.rfind("S", 0) == 0 && l.find(" < ") != std::string::npos) commands.push_back(l);
  EXPECT_EQ(commands,
            (std::vector<std::string>{"SB ALL @ JPN < JA1XYZ $1_JA1XYZ",
                                      "SB JA1XYZ @ JA1BBS < JA2ABC", "SP JA2ABC @  < JA1XYZ"}));
  // The own message's block holds the stored file, header lines and all.
  EXPECT_EQ(lines[1], "Own");
  EXPECT_EQ(lines[2].rfind("X-Posting-Front-End: ", 0), 0u);
}

TEST_F(ServerOutTest, SwitchOffWritesNothing) {
  AppSettings().ServerEnable = "OFF";
  WriteTable(env.Path("ALL.TXT") + "\r\n*,*,*\r\n");
  ASSERT_EQ(Receive("x\r\n", "BF", "ALL", "JPN", "JA2ABC", "t"), 0);
  EXPECT_FALSE(env.Exists("ALL.TXT"));
}

TEST_F(ServerOutTest, EveryMatchingEntryGetsACopy) {
  const std::string out = env.Path("ALL.TXT");
  // The first and third entries name the same file. JA2ABC matches only the first, giving one
  // block; JA2123 also fits JA2###, giving two more.
  WriteTable(out + "\r\nALL,*,*\r\n" + env.Path("JA3.TXT") + "\r\n*,*,JA3*\r\n" + out +
             "\r\n*,JPN,JA2###\r\n");
  ASSERT_EQ(Receive("x\r\n", "BF", "ALL", "JPN", "JA2ABC", "t"), 0);
  const std::string block = "SB ALL @ JPN < JA2ABC\r\nt\r\nx\r\n/EX\r\n";
  EXPECT_EQ(env.Read("ALL.TXT"), block);  // JA2### wants digits
  ASSERT_EQ(Receive("x\r\n", "BF", "ALL", "JPN", "JA2123", "t"), 0);
  const std::string second = "SB ALL @ JPN < JA2123\r\nt\r\nx\r\n/EX\r\n";
  EXPECT_EQ(env.Read("ALL.TXT"), block + second + second);  // two entries, one file
  EXPECT_FALSE(env.Exists("JA3.TXT"));
}

TEST_F(ServerOutTest, IncompleteEntryStopsTheOutput) {
  // The middle entry has no sender pattern. Entries ahead of it are served, those behind it are
  // not.
  WriteTable(env.Path("A.TXT") + "\r\n*,*,*\r\n" + env.Path("B.TXT") + "\r\n*,*\r\n" +
             env.Path("C.TXT") + "\r\n*,*,*\r\n");
  ASSERT_EQ(Receive("x\r\n", "BF", "ALL", "JPN", "JA2ABC", "t"), 0);
  EXPECT_TRUE(env.Exists("A.TXT"));
  EXPECT_FALSE(env.Exists("C.TXT"));
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  EXPECT_EQ(env.ui.boxes[0].text, ToSjis("SERVER.VXQの記述に問題があります"));
}

TEST_F(ServerOutTest, UnwritableOutputIsReportedAndDropsTheLink) {
  WriteTable(env.Path("no/such/dir/ALL.TXT") + "\r\n*,*,*\r\n");
  // Preset so that the final check proves the panel was rewritten.
  env.ui.panels[Panel::Info] = "busy";
  // The run's line, which the store's archive hook does not hold.
  FakeLineState state;
  FakeLine fake(state);
  const auto far = fake.TakePeerEnd();
  Line line(fake.TakeClientEnd());
  ASSERT_EQ(line.ComOpen(), 0);
  EXPECT_EQ(Receive("x\r\n", "BF", "ALL", "JPN", "JA2ABC", "t"), 0);  // the message is stored
  EXPECT_EQ(line.Port(), nullptr) << "the line in use is dropped";
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  EXPECT_EQ(env.ui.boxes[0].text, ServerOutFailedText());
  // 2 is ENOENT, from the missing directory.
  EXPECT_EQ(SplitLines(env.Read("LOG.TXT"))[0], "ServerOut>Error 2:30");
  EXPECT_NE(env.Read("ERROR.LOG").find("ServerOut:"), std::string::npos);
  EXPECT_EQ(env.ui.panels[Panel::Info], ToSjis("非通信中"));
}

// A disk that fills in the middle of the block: the output file is left as it was.
TEST_F(ServerOutTest, CutWriteLeavesNoHalfBlock) {
  const std::string old = std::string(998, 'o') + "\r\n";
  env.Write("ALL.TXT", old);
  WriteTable(env.Path("ALL.TXT") + "\r\n*,*,*\r\n");
  int r;
  {
    // The old file is 1000 bytes, so 20 more fit. The command line alone takes 23 with its CR LF,
    // so the write breaks off inside it. The braces end the limit before the files are checked.
    const FileSizeLimit full(old.size() + 20);
    r = Receive("A text longer than the room that is left\r\n", "BF", "ALL", "JPN", "JA2ABC", "t");
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(env.Read("ALL.TXT"), old);
  EXPECT_EQ(SplitLines(env.Read("LOG.TXT"))[0], "ServerOut>Error 27:30");  // EFBIG
}

}  // namespace
}  // namespace vxq::test

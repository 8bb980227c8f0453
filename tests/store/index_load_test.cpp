/*
 * Tests how FILE.IDX is read into the table and how compaction writes it back. Most tests put an
 * index on disk, call Load(), and check the entries; several then run CompactStore() and compare
 * the file or load it again. Others cover a missing index or directory, the load limits, and lines
 * that stay out of the table but must survive in the file. Message boxes, answers and progress go
 * through env.ui, so answers have to be queued before Load().
 */
#include "store/index_load.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/sjis.h"
#include "store/age_delete.h"
#include "store/compaction.h"
#include "store/store_fixture.h"
#include "store/store_text.h"
#include "store/store_write.h"

namespace vxq::test {
namespace {

using IndexLoadTest = StoreTest;

TEST_F(IndexLoadTest, MissingIndexIsCreatedEmptyAndTableHoldsOneBlank) {
  Load();
  EXPECT_TRUE(env.Exists("FILE.IDX"));
  EXPECT_EQ(env.Read("FILE.IDX"), "");
  // An empty store is one blank entry and not an empty table, so Table()[0] can still be read.
  EXPECT_EQ(Numbers(), std::vector<std::string>{""});
  EXPECT_TRUE(AppState().IndexLoaded);
}

TEST_F(IndexLoadTest, RoundTripThroughMarksAndCompaction) {
  // The title is the last field, so a TAB in it cannot shift another field. The blank in "P " and
  // the empty AtBbs must come through the round trip too.
  MessageEntry withTab = Entry(3, "P ", "JA1XYZ", "", "JA2BBB", "261219", "a\tb");
  WriteStore({Entry(1, "B$", "ALL", "JPN", "JA1AAA", "261218", "one", "1_JA1AAA"), Entry(2, "BF"),
              withTab, Entry(4, "B$H")});
  Load();
  ASSERT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Table()[0].Bid, "1_JA1AAA");
  EXPECT_EQ(Table()[2].Title, "a\tb");  // a TAB inside the title stays in it
  EXPECT_EQ(Table()[2].AtBbs, "");

  // The K in third place marks message 2 as deleted. Compaction drops it, so 3 and 4 move up to
  // places 1 and 2.
  Table()[1].Status = "BFK";
  ASSERT_EQ(CompactStore(), 0);
  Load();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "3", "4"}));
  EXPECT_EQ(IndexLine(Table()[1]), IndexLine(withTab));
  EXPECT_EQ(Table()[2].Status, "B$H");
}

TEST_F(IndexLoadTest, EmptyLinesAndLineEndsOfEveryKind) {
  const std::string a = IndexLine(Entry(1, "BF")), b = IndexLine(Entry(2, "BF")),
                    c = IndexLine(Entry(3, "BF"));
  // CR LF and a lone LF both end a line, and empty lines make no entries.
  env.Write("FILE.IDX", "\r\n" + a + "\r\n\r\n" + b + "\n\n" + c);  // no end on the last line
  Load();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Table()[2].Title, "t");
}

TEST_F(IndexLoadTest, CutLineLoadsWithEmptyFieldsAndIsWrittenBackWhole) {
  env.Write("FILE.IDX", "7\tTXT\tNON\tBF\t99\tALL\r\n" + IndexLine(Entry(8, "BF")) + "\r\n");
  Load();
  ASSERT_EQ(Numbers(), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(Table()[0].To, "ALL");
  EXPECT_EQ(Table()[0].AtBbs, "");
  EXPECT_EQ(Table()[0].Title, "");
  ASSERT_EQ(CompactStore(), 0);
  // The first line is 27 characters long: the 19 that were read, six TABs for the missing fields
  // and CR LF. That brings it to the eleven TABs of a whole line.
  EXPECT_EQ(env.Read("FILE.IDX").substr(0, 27), "7\tTXT\tNON\tBF\t99\tALL\t\t\t\t\t\t\r\n");
}

// The limits count loaded lines: 2000 brings one warning and loads on; 2520 stops.
TEST_F(IndexLoadTest, WarningAt2000AndStopAt2520) {
  struct Case {
    int lines;
    size_t loaded;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {1999, 1999, {}},
      {2000, 2000, {IndexWarnText()}},
      {2519, 2519, {IndexWarnText()}},
      {2600, 2520, {IndexWarnText(), IndexFullText()}},
  };
  for (const Case& c : cases) {
    std::string index;
    // The empty line after each entry doubles the line ends in the file; if those were counted,
    // the 1999 case would already bring the warning.
    for (int n = 1; n <= c.lines; ++n) index += IndexLine(Entry(n, "BF")) + "\r\n\r\n";
    env.Write("FILE.IDX", index);
    env.ui.boxes.clear();
    Load();
    EXPECT_EQ(Table().Entries().size(), c.loaded) << c.lines;
    std::vector<std::string> shown;
    for (const ShownBox& b : env.ui.boxes) shown.push_back(b.text);
    EXPECT_EQ(shown, c.texts) << c.lines;
  }
}

TEST_F(IndexLoadTest, LimitTextsInBothLanguages) {
  EXPECT_EQ(IndexWarnText(),
            ToSjis("メッセージ数が規定値を超えました\r\n古いメッセージを削除してください"));
  AppState().LanguageEnglish = 1;
  EXPECT_EQ(IndexWarnText(),
            "The number of messages exceeded a predetermined value.\r\nPlease delete old massege.");
  // Even with English set, this text opens with the Japanese sentence and the English one follows.
  EXPECT_EQ(IndexFullText(),
            ToSjis("これ以上メッセージを記録することができません\r\n") +
                "The message can't be recorded any further.Please reactive after deleting an "
                "old message.");
}

// The load limit never cuts the index: the compaction writes the lines it did not load back
// after the table's own, as they were, and a message stored in such a run is kept too.
TEST_F(IndexLoadTest, LinesPastTheLoadLimitSurviveEveryCompaction) {
  std::vector<MessageEntry> entries;
  // The 80 lines from 2521 to 2600, which the load leaves out and compaction must put back
  // unchanged.
  std::string rest;
  for (int n = 1; n <= 2600; ++n) {
    entries.push_back(Entry(n, "BF"));
    if (n > 2520) rest += IndexLine(entries.back()) + "\r\n";
  }
  WriteStore(entries);
  Load();
  ASSERT_EQ(Table().Count(), 2520);
  MarkDeleted(Table()[0]);
  // The store is full: a new message would be past the limit again, in no list.
  env.Write("rx.txt", "new\r\n");
  StoreResult stored;
  // Marking message 1 frees no room by itself: the table still holds 2520 entries, so the store
  // refuses the new message.
  EXPECT_EQ(
      FileWrite2(env.Path("rx.txt"), "BF", "ALL", "", "JA2ABC", "new", "", "***", false, &stored),
      -1);
  EXPECT_EQ(stored.error.text, StoreFullText());
  // Emptying the trash, then the program end: two compactions in one run.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(CompactStore(), 0);
    const std::string index = env.Read("FILE.IDX");
    const std::vector<std::string> lines = SplitLines(index);
    // 2600 lines less the deleted message 1. The table supplies 2519 of them, 2 to 2520, so its
    // last line stands at position 2518 and the unloaded ones follow.
    ASSERT_EQ(lines.size(), 2599u) << round;
    EXPECT_EQ(index.substr(index.size() - rest.size()), rest);
    EXPECT_EQ(lines[2518].substr(0, 5), "2520\t");
    // The files of messages that were never loaded must outlive the compaction as well.
    for (const std::string& line : lines)
      EXPECT_TRUE(env.Exists(line.substr(0, line.find('\t')))) << line;
  }
  EXPECT_FALSE(env.Exists("1"));
}

// What comes from the index is never a path: a line whose number field is no message
// number is kept as it is and never opened, deleted or listed, however it is marked.
TEST_F(IndexLoadTest, LinesWithoutAMessageNumberAreKeptAndNeverTakenForMessages) {
  // The store sits one level down so that "../VXQNEWS.INI" leads to a file that really exists;
  // joining the number field to the directory would hit it.
  AppSettings().MsgDir = env.Path("msg");
  std::filesystem::create_directory(env.Path("msg"));
  env.Write("VXQNEWS.INI", "[Mail]\r\nNextNumber=3\r\n");
  env.Write("msg/00012", "not a message of this store\r\n");
  const std::string rest = "\tTXT\tNON\tBFK\t10\tALL\tJPN\tJA1AAA\t261220\t123456\t\tt";
  // Seven lines whose number field is refused: two names, a number with leading zeros, 40000, a
  // negative one, an empty one and zero. All carry BFK, so compaction would drop them if it took
  // them for deleted messages. The lone LF after "00012" checks that line ends are kept too.
  const std::string foreign = "../VXQNEWS.INI" + rest + "\r\n" + "FILE.IDX" + rest + "\r\n" +
                              "00012" + rest + "\n" + "40000" + rest + "\r\n" + "-5" + rest +
                              "\r\n" + rest + "\r\n" + "0" + rest;
  env.Write("msg/FILE.IDX", IndexLine(Entry(1, "BF")) + "\r\n" + foreign + "\r\n" +
                                IndexLine(Entry(2, "B$")) + "\r\n");
  env.Write("msg/1", "one\r\n");
  env.Write("msg/2", "two\r\n");
  Load();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2"}));
  // An empty path is the refusal, so a caller has no file name to open or delete.
  EXPECT_EQ(MessageFilePath("../VXQNEWS.INI"), "");
  EXPECT_EQ(MessageFilePath("FILE.IDX"), "");
  size_t logged = 0;
  for (const std::string& line : SplitLines(env.Read("LOG.TXT")))
    logged += line.rfind("FileCSVLoad>", 0) == 0;
  // One log line for each of the seven refused lines.
  EXPECT_EQ(logged, 7u);
  // Both real messages have the default date, today, and 0 days includes today.
  EXPECT_EQ(DeleteByAge("*", "*", "*", 0), 2);
  ASSERT_EQ(CompactStore(), 0);
  // With both messages gone, the refused lines remain byte for byte and in their old order.
  EXPECT_EQ(env.Read("msg/FILE.IDX"), foreign + "\r\n");
  EXPECT_TRUE(env.Exists("VXQNEWS.INI"));
  EXPECT_TRUE(env.Exists("msg/00012"));
  EXPECT_FALSE(env.Exists("msg/1"));
  Load();
  EXPECT_TRUE(Table()[0].Blank());
}

TEST_F(IndexLoadTest, MissingDirectoryThreeLevelsDeepIsCreatedOnYes) {
  std::filesystem::create_directory(env.Path("one"));
  AppSettings().MsgDir = env.Path("one/two/three");
  // Only "one" exists, so this single yes has to create both "two" and "three".
  env.ui.answers = {true};
  Load();
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  EXPECT_TRUE(env.ui.boxes[0].question);
  EXPECT_EQ(env.ui.boxes[0].text, ToSjis("メッセージを格納するディレクトリ ") + '"' +
                                      AppSettings().MsgDir + '"' +
                                      ToSjis(" がありません\r\nディレクトリを作成しますか？"));
  EXPECT_TRUE(env.Exists("one/two/three/FILE.IDX"));
  EXPECT_EQ(Numbers(), std::vector<std::string>{""});
}

TEST_F(IndexLoadTest, MissingDirectoryDeclinedEndsTheProgram) {
  AppSettings().MsgDir = env.Path("absent");
  AppState().LanguageEnglish = 1;
  // No answer is queued, which counts as a no here. ProgramEnded stands in for the end of the
  // program, so the test can go on and check that nothing was created.
  EXPECT_THROW(Load(), ProgramEnded);
  ASSERT_EQ(env.ui.boxes.size(), 1u);
  EXPECT_EQ(env.ui.boxes[0].text, "There are no Directory of store message.\"" +
                                      AppSettings().MsgDir + "\"\r\nAre you make directory?");
  EXPECT_FALSE(std::filesystem::exists(AppSettings().MsgDir));
}

TEST_F(IndexLoadTest, DirectoryThatCannotBeMadeIsReportedAndEndsTheProgram) {
  // A plain file stands where a parent directory is needed, so creation fails even after the yes;
  // the second box reports it.
  env.Write("plainfile", "x");
  AppSettings().MsgDir = env.Path("plainfile/sub");
  env.ui.answers = {true};
  EXPECT_THROW(Load(), ProgramEnded);
  ASSERT_EQ(env.ui.boxes.size(), 2u);
  EXPECT_EQ(env.ui.boxes[1].text, ToSjis("ディレクトリ ") + '"' + AppSettings().MsgDir + "/\"" +
                                      ToSjis(" が作成できません"));
}

TEST_F(IndexLoadTest, ProgressReportsFractionsUpToTheWholeBar) {
  WriteStore({Entry(1, "BF"), Entry(2, "BF")});
  AppState().IndexLoaded = false;
  IndexLoad(true);
  // Four reports: the quarter marks, one for each of the two lines, and the whole bar.
  ASSERT_EQ(env.ui.progress.size(), 4u);
  EXPECT_EQ(env.ui.progress.front(), -1.0);  // quarter marks
  EXPECT_GT(env.ui.progress[1], 0.0);
  // The two CR LF pairs leave the sum short of the file size, so the last line alone does not
  // reach 1.0 and the full bar is a report of its own.
  EXPECT_LT(env.ui.progress[2], 1.0);  // line ends are not counted
  EXPECT_EQ(env.ui.progress.back(), 1.0);
}

TEST_F(IndexLoadTest, IndexOfAnotherLetterCaseIsUsed) {
  env.Write("file.idx", IndexLine(Entry(5, "BF")) + "\r\n");
  Load();
  EXPECT_EQ(Numbers(), std::vector<std::string>{"5"});
  // Creating a fresh FILE.IDX beside the existing file would hide its messages behind an empty
  // index.
  EXPECT_FALSE(env.Exists("FILE.IDX"));
}

}  // namespace
}  // namespace vxq::test

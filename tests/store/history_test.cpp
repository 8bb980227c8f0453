/*
 * Checks the history files, which keep the distinct To, @BBS, sender and BID values, one to a
 * line. FileDataBaseAdd appends a single value and FileBidScan looks up a BID; for both, 0 means
 * the value was new and -1 that it was already there. HistoryRebuild instead writes the files anew
 * from the message table, and its -1 means a file error. The rebuild is checked against results
 * worked out by hand and against the slower file scan on a random table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "store/history_files.h"
#include "store/history_rebuild.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

using HistoryTest = StoreTest;

// The empty string counts as a value too: it is stored once, as the blank third line of the
// expected file. Line breaks are dropped from a value before it is written, so "A\r\nB" becomes
// AB.
TEST_F(HistoryTest, AddKeepsEachValueOnceComparingExactly) {
  const std::string path = env.Path("TOFIELD.DAT");
  EXPECT_EQ(FileDataBaseAdd(path, "ALL"), 0);  // the missing file is created
  EXPECT_EQ(FileDataBaseAdd(path, "ALL"), -1);
  EXPECT_EQ(FileDataBaseAdd(path, "all"), 0);  // letter case makes another value
  EXPECT_EQ(FileDataBaseAdd(path, ""), 0);
  EXPECT_EQ(FileDataBaseAdd(path, ""), -1);
  EXPECT_EQ(FileDataBaseAdd(path, "A\r\nB"), 0);  // outside text never splits a line
  EXPECT_EQ(env.Read("TOFIELD.DAT"), "ALL\r\nall\r\n\r\nAB\r\n");
}

// The unfinished last line still counts as a value, so JPN is refused; adding USA first supplies
// the missing line end, or the file would read JPNUSA.
TEST_F(HistoryTest, AddAfterAHandEditedLastLineStartsANewLine) {
  env.Write("ATBBS.DAT", "JPN");
  EXPECT_EQ(FileDataBaseAdd(env.Path("ATBBS.DAT"), "JPN"), -1);
  EXPECT_EQ(FileDataBaseAdd(env.Path("ATBBS.DAT"), "USA"), 0);
  EXPECT_EQ(env.Read("ATBBS.DAT"), "JPN\r\nUSA\r\n");
}

// A lookup may create the file but does not record the BID it was asked for; that takes a separate
// add.
TEST_F(HistoryTest, BidLookupCreatesTheFileWithItsHeader) {
  EXPECT_EQ(FileBidScan("12_JA1XYZ"), 0);
  EXPECT_EQ(env.Read("BID.DAT"), "VXQ-NEWS V4.3 BID.DAT\r\n");
  EXPECT_EQ(FileBidScan("VXQ-NEWS V4.3 BID.DAT"), -1);  // an ordinary line otherwise
  FileDataBaseAdd(env.Path("BID.DAT"), "12_JA1XYZ");
  EXPECT_EQ(FileBidScan("12_JA1XYZ"), -1);
  EXPECT_EQ(FileBidScan("12_ja1xyz"), 0);
}

// The header comes from the lookup alone, so whichever call runs first on a missing file decides
// whether it has one.
TEST_F(HistoryTest, BidFileMadeByTheAddHasNoHeader) {
  FileDataBaseAdd(env.Path("BID.DAT"), "7_JA1XYZ");
  EXPECT_EQ(env.Read("BID.DAT"), "7_JA1XYZ\r\n");
}

// Worked out by hand from the rebuild rules: newest first, marked entries out, mail kept out
// of the To and @BBS files, the blank slot of an empty index adding empty lines.
TEST_F(HistoryTest, RebuildWritesExactlyTheSpecifiedFiles) {
  // Values are trimmed before they are compared, as " LOCAL " and " 4_JA2BBB " show.
  Table().Append(Entry(1, "B$", "ALL", "JPN", "JA1AAA", "", "", "1_JA1AAA"));
  Table().Append(Entry(2, "P ", "JA1XYZ", "JA1BBS", "JA2BBB"));
  Table().Append(Entry(3, "BFK", "KILLED", "GONE", "JA9KKK", "", "", "3_X"));
  Table().Append(Entry(4, "B$", "ALL", "JPN", "JA2BBB", "", "", " 4_JA2BBB "));
  Table().Append(Entry(5, "BF", " LOCAL ", "", "JA1AAA"));
  Table().Append(Entry(6, "P F", "JA1XYZ", "", "JA3CCC"));
  // ADDR.DAT is not among the rebuilt files and must survive, while the old content of CALL.DAT
  // must go.
  env.Write("ADDR.DAT", "kept\r\n");
  env.Write("CALL.DAT", "OLD\r\n");
  ASSERT_EQ(HistoryRebuild(), 0);
  EXPECT_EQ(env.Read("TOFIELD.DAT"), "LOCAL\r\nALL\r\n\r\n");
  // Entry 5 has an empty @BBS, so the empty line comes first here and the blank slot adds no
  // second one.
  EXPECT_EQ(env.Read("ATBBS.DAT"), "\r\nJPN\r\n");
  // Mail does count for senders: entry 6 gives JA3CCC, and JA2BBB and JA1AAA keep the place of
  // their newest message.
  EXPECT_EQ(env.Read("CALL.DAT"), "JA3CCC\r\nJA1AAA\r\nJA2BBB\r\n\r\n");
  // Empty BIDs are left out, unlike empty values in the other three files, and a rebuilt file has
  // no header.
  EXPECT_EQ(env.Read("BID.DAT"), "4_JA2BBB\r\n1_JA1AAA\r\n");
  EXPECT_EQ(env.Read("ADDR.DAT"), "kept\r\n");
}

TEST_F(HistoryTest, RebuildWithNothingLeftRemovesTheFiles) {
  // Assigning the entries outright leaves no blank slot, which would otherwise add an empty line
  // and keep some files in being.
  Table().Entries() = {Entry(1, "BFK"), Entry(2, "P K")};
  for (const char* f : {"TOFIELD.DAT", "ATBBS.DAT", "CALL.DAT", "BID.DAT"}) env.Write(f, "x\r\n");
  ASSERT_EQ(HistoryRebuild(), 0);
  for (const char* f : {"TOFIELD.DAT", "ATBBS.DAT", "CALL.DAT", "BID.DAT"})
    EXPECT_FALSE(env.Exists(f)) << f;
}

// A table full of repeats, marks, mail and blank slots, rebuilt both ways.
TEST_F(HistoryTest, RebuildEqualsTheFileScanAlgorithm) {
  // The fixed seed repeats the number sequence from run to run.
  std::mt19937 rng(7);
  auto pick = [&](std::vector<std::string> pool) { return pool[rng() % pool.size()]; };
  Table().Clear();
  for (int n = 1; n <= 600; ++n) {
    MessageEntry e =
        Entry(n, pick({"B$", "BF", "P ", "PF", "BFK", "P K", "B$H", "TF", "B"}),
              pick({"ALL", "JA1XYZ", " ALL", "QST", "", "QST "}),
              pick({"JPN", "", "JA1BBS", "JPN "}), pick({"JA1AAA", "JA2BBB", "JA3CCC", ""}),
              "261201", "t", pick({"", "", "B1", "B2 ", " B1", "B3"}));
    // Turns about 15 of the 600 entries into blank slots.
    if (rng() % 40 == 0) e = MessageEntry{};
    Table().Append(e);
  }
  ASSERT_EQ(HistoryRebuildByFileScan(), 0);
  std::vector<std::string> reference;
  for (const char* f : {"TOFIELD.DAT", "ATBBS.DAT", "CALL.DAT", "BID.DAT"})
    reference.push_back(env.Read(f));
  // Overwrites the reference results, so a file that HistoryRebuild failed to write could not pass
  // as equal.
  for (const char* f : {"TOFIELD.DAT", "ATBBS.DAT", "CALL.DAT", "BID.DAT"})
    env.Write(f, "stale\r\n");
  ASSERT_EQ(HistoryRebuild(), 0);
  std::vector<std::string> fast;
  for (const char* f : {"TOFIELD.DAT", "ATBBS.DAT", "CALL.DAT", "BID.DAT"})
    fast.push_back(env.Read(f));
  EXPECT_EQ(fast, reference);
}

TEST_F(HistoryTest, RebuildFileErrorIsReportedAndTheStoreIsUntouched) {
  WriteStore({Entry(1, "BF"), Entry(2, "BFK")});
  Load();
  const std::string index = env.Read("FILE.IDX");
  // A directory under this name makes the file impossible to write, whatever the user's rights.
  std::filesystem::create_directory(env.Path("ATBBS.DAT"));
  EXPECT_EQ(HistoryRebuild(), -1);
  EXPECT_NE(env.Read("ERROR.LOG").find("HistoryRebuild"), std::string::npos);
  EXPECT_EQ(env.Read("FILE.IDX"), index);
  EXPECT_TRUE(env.Exists("1"));
  EXPECT_TRUE(env.Exists("2"));
  // The marked message keeps its entry, its file and its K, since a rebuild does not compact the
  // store.
  EXPECT_EQ(Table()[1].Status, "BFK");
}

}  // namespace
}  // namespace vxq::test

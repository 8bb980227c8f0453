/*
 * Stores messages through FileWrite (own ones) and FileWrite2 (received ones, by way of Receive)
 * and compares what they leave behind byte for byte: the numbered message file, the FILE.IDX line,
 * the history files and the counter in the settings file. Each test prepares input files and
 * settings, stores, then reads back the directory, the in-memory table and the result. Stores
 * within one test share that table and directory, so a later store depends on the earlier ones.
 * Load() rereads the index where a test needs to see what is on disk rather than in memory.
 */
#include "store/store_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/profile.h"
#include "store/archive_hooks.h"
#include "store/djl_hooks.h"
#include "store/message_counter.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

// Binary mode keeps line ends and Shift-JIS bytes as they are on disk. A file that cannot be
// opened gives an empty string, not an error.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VXQ_TEST_DATA) + "/store/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class StoreWriteTest : public StoreTest {
 protected:
  StoreWriteTest() {
    AppSettings().TimeZone = "+0900";
    Load();
  }

  // The default "(absent)" can't be mistaken for a number, so a test can tell a key that was never
  // written from one that holds a value.
  std::string Counter() {
    return ProfileString("Mail", "NextNumber", "(absent)", 20, AppState().SettingsPath);
  }
  void SetCounter(const std::string& value) {
    WritePrivateProfileString("Mail", "NextNumber", value, AppState().SettingsPath);
  }
  // Writes the text to READ.TXT, replacing that of the call before, and stores it as a received
  // message. It returns 0 on success and a negative value on failure; the details go to result,
  // which the next store overwrites.
  int Receive(const std::string& text, const std::string& code = "BF",
              const std::string& to = "ALL", const std::string& at = "JPN",
              const std::string& from = "JA2ABC", const std::string& title = "title",
              const std::string& bid = "") {
    env.Write("READ.TXT", text);
    return FileWrite2(env.Path("READ.TXT"), code, to, at, from, title, bid, "***", false, &result);
  }
  StoreResult result;  // of the last store
};

// "all" and "jpn" go in lower case and must come out in upper case, while the title stays as
// typed. The BID is built from the number and the own call: message 1 of JA1XYZ becomes 1_JA1XYZ.
TEST_F(StoreWriteTest, OwnBulletinByteForByte) {
  AppSettings().MyName = "Taro";
  env.Write("SEND.TXT", "Hello\r\nSecond line\r\n");
  env.Write("SIGNATUR.TXT", "-- \r\nJA1XYZ\r\n");
  ASSERT_EQ(FileWrite(env.Path("SEND.TXT"), "B$", "all", "jpn", "Test title", "*", true, &result),
            0);
  const std::string expected = Fixture("own_bulletin.txt");
  EXPECT_EQ(env.Read("1"), expected);
  // The size column counts the whole stored file, with the header lines put before the text, not
  // just the bytes of SEND.TXT.
  EXPECT_EQ(env.Read("FILE.IDX"),
            "1\tTXT\tNON\tB$\t" + std::to_string(expected.size()) +
                "\tALL\tJPN\tJA1XYZ\t261220\t123456\t1_JA1XYZ\tTest title\r\n");
  EXPECT_EQ(Counter(), "2");
  EXPECT_EQ(env.Read("BID.DAT"), "1_JA1XYZ\r\n");
  EXPECT_EQ(env.Read("TOFIELD.DAT"), "ALL\r\n");
  EXPECT_EQ(env.Read("ATBBS.DAT"), "JPN\r\n");
  EXPECT_FALSE(env.Exists("ADDR.DAT"));
  ASSERT_EQ(Table().Count(), 2);  // the blank slot of the empty index, then the message
  EXPECT_EQ(Table()[1].Bid, "1_JA1XYZ");
  EXPECT_EQ(result.number, 1);
}

TEST_F(StoreWriteTest, OwnMailWithInReplyToByteForByte) {
  SetCounter("57");
  env.Write("SEND.TXT",
            "In-reply-to: JA2ABC's message of 26/12/19\r\n\r\n> quoted\r\nreply text\r\n");
  env.Write("SIGNATUR.TXT", "not asked for\r\n");
  ASSERT_EQ(FileWrite(env.Path("SEND.TXT"), "P ", "ja2abc", "ja2bbs.osk.jpn.as", "  RE:hello  ",
                      "*", false),
            0);
  const std::string expected = Fixture("own_mail_reply.txt");
  EXPECT_EQ(env.Read("57"), expected);
  // The two tabs in a row after the time are the empty BID column; dropping it would shift the
  // title into its place. The spaces around the title are kept.
  EXPECT_EQ(env.Read("FILE.IDX"), "57\tTXT\tNON\tP \t" + std::to_string(expected.size()) +
                                      "\tJA2ABC\tJA2BBS.OSK.JPN.AS\tJA1XYZ\t261220\t123456\t\t"
                                      "  RE:hello  \r\n");
  EXPECT_EQ(env.Read("ADDR.DAT"), "JA2ABC@JA2BBS.OSK.JPN.AS\r\n");
  EXPECT_FALSE(env.Exists("BID.DAT"));
  EXPECT_FALSE(env.Exists("TOFIELD.DAT"));
  EXPECT_EQ(Counter(), "58");
}

// In the title, \x95\x5c is one Shift-JIS character whose second byte equals an ASCII backslash,
// so code that treats bytes as ASCII could damage it. A received text is stored with no header
// lines added: the file equals the input.
TEST_F(StoreWriteTest, ReceivedShiftJisTextByteForByte) {
  const std::string text = Fixture("received_sjis.txt");
  ASSERT_EQ(Receive(text, "B$", "all", "jpn", "ja2abc", "\x95\x5c title", "1234_JA1BBS"), 0);
  EXPECT_EQ(env.Read("1"), text);
  EXPECT_EQ(env.Read("FILE.IDX"), "1\tTXT\tNON\tB$\t" + std::to_string(text.size()) +
                                      "\tALL\tJPN\tJA2ABC\t261220\t123456\t1234_JA1BBS\t"
                                      "\x95\x5c title\r\n");
  EXPECT_EQ(env.Read("CALL.DAT"), "JA2ABC\r\n");
  EXPECT_EQ(env.Read("BID.DAT"), "1234_JA1BBS\r\n");
}

// LF, CR, CRLF and a missing last line end each become one CRLF. The pair in "c\r\nd" counts as a
// single end, so no blank line appears between c and d.
TEST_F(StoreWriteTest, ReceivedLinesGetCrLfEndings) {
  ASSERT_EQ(Receive("a\nb\rc\r\nd"), 0);
  EXPECT_EQ(env.Read("1"), "a\r\nb\r\nc\r\nd\r\n");
}

TEST_F(StoreWriteTest, ReceivedMailAddsToAndBlankAtToAddressFile) {
  ASSERT_EQ(Receive("x\r\n", "P ", "ja1xyz", "", "JA2ABC"), 0);
  EXPECT_EQ(env.Read("ADDR.DAT"), "JA1XYZ @ \r\n");
  EXPECT_FALSE(env.Exists("CALL.DAT"));
  EXPECT_FALSE(env.Exists("TOFIELD.DAT"));
}

// MyName is not set in this test, so Message-ID must follow directly after the home BBS. The blank
// BBS field likewise leaves "To: ALL" without an @ part.
TEST_F(StoreWriteTest, FromLineEndsAtTheHomeBbsWithoutAName) {
  env.Write("SEND.TXT", "x\r\n");
  ASSERT_EQ(FileWrite(env.Path("SEND.TXT"), "B$", "ALL", "", "t", "*", false), 0);
  const std::string file = env.Read("1");
  EXPECT_NE(file.find("\r\nTo: ALL\r\nFrom: JA1XYZ@JA1BBS.TKY.JPN.AS\r\nMessage-ID:"),
            std::string::npos);
  EXPECT_NE(file.find("Subject: t\r\n\r\nx\r\n"), std::string::npos);
}

// The counter: where the number comes from and what the key reads afterwards.
TEST_F(StoreWriteTest, CounterEdgeCases) {
  struct Case {
    const char* counter;        // nullptr: key absent
    std::vector<long> inTable;  // numbers the table already holds
    std::vector<long> files;    // message files on disk without an entry
    long stored;
    const char* after;
  } cases[] = {
      {nullptr, {}, {}, 1, "2"},      // absent counts as 1
      {"32767", {}, {}, 32767, "1"},  // the last number, then round to 1
      {"0", {}, {}, 1, "2"},          // out of range counts as 1
      {"40000", {}, {}, 1, "2"},
      {"5", {5, 6}, {}, 7, "8"},          // a number still in the table is skipped
      {"32767", {32767, 1}, {}, 2, "3"},  // ... also across the wrap
      {"9", {}, {9}, 10, "11"},           // a file left on disk is never overwritten
  };
  for (const Case& c : cases) {
    // Deleting the settings file removes the counter left by the case before, which the case with
    // an absent key depends on.
    std::filesystem::remove(AppState().SettingsPath);
    if (c.counter) SetCounter(c.counter);
    Table().Clear();
    // These entries have no message files, so a number is skipped here because of the table alone;
    // the files below test the other reason, a file without an entry.
    for (long n : c.inTable) Table().Append(Entry(n, "BF"));
    for (long n : c.files) env.Write(std::to_string(n), "old");
    ASSERT_EQ(Receive("x\r\n"), 0);
    EXPECT_EQ(result.number, c.stored) << c.counter;
    EXPECT_EQ(Counter(), c.after) << c.counter;
    for (long n : c.files) EXPECT_EQ(env.Read(std::to_string(n)), "old");
    // Frees the number for later cases. The first case stores message 1, for example; were that
    // file left, the case with counter "0" would skip to 2 instead of storing 1.
    std::filesystem::remove(env.Path(std::to_string(c.stored)));
  }
}

TEST_F(StoreWriteTest, WrappedCounterLeavesTheMessageStillInTheTableAlone) {
  Receive("first\r\n");
  SetCounter("1");  // the counter came round while message 1 is still stored
  ASSERT_EQ(Receive("second\r\n"), 0);
  EXPECT_EQ(env.Read("1"), "first\r\n");
  EXPECT_EQ(env.Read("2"), "second\r\n");
}

TEST_F(StoreWriteTest, FailureAfterTheIndexLineNeverReusesTheNumber) {
  // A directory under the history file's name makes opening it for writing fail. This happens
  // after the index line is written, so the call returns an error although the message is stored,
  // and result.error.stored tells the two apart.
  std::filesystem::create_directory(env.Path("TOFIELD.DAT"));  // the history add fails
  EXPECT_LT(Receive("first\r\n"), 0);
  EXPECT_TRUE(result.error.stored);
  EXPECT_EQ(result.error.statement, 50);
  EXPECT_EQ(Counter(), "2");
  std::filesystem::remove(env.Path("TOFIELD.DAT"));
  SetCounter("1");  // even a counter that was not written moves past the stored message
  ASSERT_EQ(Receive("second\r\n"), 0);
  EXPECT_EQ(result.number, 2);
  EXPECT_EQ(env.Read("1"), "first\r\n");
  // Reads the index from disk again, to show that both messages are there and not just in the
  // table.
  Load();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2"}));
}

// Here the failure comes before the message counts as stored, so everything is undone: the message
// file is gone, the table has just its blank slot, and the counter was never written.
TEST_F(StoreWriteTest, IndexThatCannotBeWrittenLeavesNoMessageBehind) {
  std::filesystem::remove(env.Path("FILE.IDX"));
  std::filesystem::create_directory(env.Path("FILE.IDX"));
  EXPECT_LT(Receive("x\r\n"), 0);
  EXPECT_FALSE(result.error.stored);
  EXPECT_FALSE(env.Exists("1"));
  EXPECT_EQ(Table().Count(), 1);
  EXPECT_EQ(Counter(), "(absent)");
}

TEST_F(StoreWriteTest, MissingTextFileStoresNothing) {
  EXPECT_LT(FileWrite(env.Path("NONE.TXT"), "B$", "ALL", "", "t", "*", false, &result), 0);
  EXPECT_EQ(result.error.number, ENOENT);
  EXPECT_EQ(env.Read("FILE.IDX"), "");
}

// Only codes the store knows are stored: a "K" from outside would have the next compaction
// delete the message, a code without a type letter fits no list.
TEST_F(StoreWriteTest, UnknownCodesAreRefusedBeforeAnythingIsStored) {
  using namespace std::string_literals;
  for (const std::string& code : {""s, "B"s, "b$"s, "1F"s, "BX"s, "B$X"s, "B$KK"s, "../"s}) {
    EXPECT_LT(Receive("x\r\n", code), 0) << code;
    // READ.TXT exists from the Receive call just before, so this refusal can't be due to a missing
    // text file.
    EXPECT_LT(FileWrite(env.Path("READ.TXT"), code, "ALL", "", "t", "*", false, &result), 0)
        << code;
    EXPECT_EQ(result.error.statement, 9);
  }
  EXPECT_EQ(env.Read("FILE.IDX"), "");
  EXPECT_FALSE(env.Exists("1"));
  for (const std::string& code : {"B$"s, "BF"s, "P "s, "TF"s, "B$H"s, "P H"s, "BFK"s})
    EXPECT_EQ(Receive("x\r\n", code), 0) << code;
}

// CR, LF and NUL are removed from the fields, and tabs too, except in the title: as the last
// column it can hold a tab without shifting others, so "a\r\nb\tc\0d" becomes "ab\tcd". The s
// suffix is needed for literals with a NUL, which would otherwise end there.
TEST_F(StoreWriteTest, OutsideTextNeverBreaksTheIndexLine) {
  using namespace std::string_literals;
  ASSERT_EQ(Receive("x\r\n", "B$\r", "AL\r\nL", "J\tP\0N"s, "JA\n2ABC", "a\r\nb\tc\0d"s, "B\tI\rD"),
            0);
  EXPECT_EQ(env.Read("FILE.IDX"),
            "1\tTXT\tNON\tB$\t3\tALL\tJPN\tJA2ABC\t261220\t123456\tBID\tab\tcd\r\n");
  Load();
  // After Load() the message is in slot 0, since the index now has a line; the blank slot seen in
  // other tests comes from loading an empty index.
  EXPECT_EQ(Table()[0].Title, "ab\tcd");
  EXPECT_EQ(env.Read("TOFIELD.DAT"), "ALL\r\n");
}

// The index ends in the middle of a line. Appending straight to it would join message 2 to the
// fields of message 1, and the reload would not find both numbers.
TEST_F(StoreWriteTest, LineCutByACrashIsClosedBeforeTheNextOne) {
  env.Write("FILE.IDX", "1\tTXT\tNON\tBF\t3\tALL");
  Load();
  ASSERT_EQ(Receive("x\r\n"), 0);
  Load();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2"}));
}

// A received message reaches the hook with type BF even though it was stored as "P ", while the
// own bulletin keeps B$. Calls and BBS names arrive in upper case.
TEST_F(StoreWriteTest, ArchiveOutputGetsTheSpecifiedArguments) {
  std::vector<std::string> calls;
  ServerOutHook() = [&](long n, const std::string& type, const std::string& to,
                        const std::string& at, const std::string& from, const std::string& title,
                        const std::string& bid) {
    calls.push_back(std::to_string(n) + "|" + type + "|" + to + "|" + at + "|" + from + "|" +
                    title + "|" + bid);
  };
  env.Write("SEND.TXT", "x\r\n");
  FileWrite(env.Path("SEND.TXT"), "B$", "all", "jpn", "own", "*", false);
  Receive("y\r\n", "P ", "ja1xyz", "", "ja2abc", "got", "");
  EXPECT_EQ(calls, (std::vector<std::string>{"1|B$|ALL|JPN|JA1XYZ|own|1_JA1XYZ",
                                             "2|BF|JA1XYZ||JA2ABC|got|"}));
}

// The message goes to the upload hook instead of the local store: no file and no new table entry,
// yet its number is used up and its BID recorded.
TEST_F(StoreWriteTest, MailboxModeHandsOwnMessagesToTheExchange) {
  AppSettings().Mode = "DJLMB";
  std::vector<DjlUpload> uploads;
  DjlHooks().upload = [&](const DjlUpload& u) {
    uploads.push_back(u);
    return 0;
  };
  env.Write("SEND.TXT", "x\r\n");
  ASSERT_EQ(FileWrite(env.Path("SEND.TXT"), "B$", "all", "jpn", "t", "*", true), 0);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].bid, "1_JA1XYZ");
  EXPECT_EQ(uploads[0].to, "ALL");
  EXPECT_FALSE(env.Exists("1"));
  EXPECT_EQ(Table().Count(), 1);
  EXPECT_EQ(Counter(), "2");
  EXPECT_EQ(env.Read("BID.DAT"), "1_JA1XYZ\r\n");
}

TEST_F(StoreWriteTest, ABatchWritesTheCounterOnceAtItsEnd) {
  // A run that stores many messages: the table alone leads each store to the next number, so
  // the settings file is written once, when the run ends. A number the table does not hold
  // (a file left on disk) makes the store write the counter at once.
  SetCounter("5");
  {
    // The batch must be a named object: it ends with the block, which is when the counter is
    // written. A temporary would end at the semicolon, before the first store.
    const CounterBatch batch;
    for (long want : {5, 6, 7}) {
      ASSERT_EQ(Receive("x\r\n"), 0);
      EXPECT_EQ(result.number, want);
      EXPECT_EQ(Counter(), "5");
    }
  }
  EXPECT_EQ(Counter(), "8");
  SetCounter("9");
  env.Write("9", "old");
  {
    const CounterBatch batch;
    ASSERT_EQ(Receive("x\r\n"), 0);
    EXPECT_EQ(result.number, 10);
    EXPECT_EQ(Counter(), "11") << "9 is a file without an entry";
  }
}

}  // namespace
}  // namespace vxq::test

/*
 * Checks what storing and compacting do in DJLMB mode, where messages are handed to DJL through
 * files in the spool directory. FileWrite turns a message into a send command with headers and
 * text in an S file, and CompactStore lists the marked messages as K commands in a K file. Both
 * names carry the time of day, so the fixture sets the clock to a known second.
 */
#include "exchange/djl_upload.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "config/profile.h"
#include "exchange/exchange_fixture.h"
#include "store/compaction.h"

namespace vxq::test {
namespace {

namespace fs = std::filesystem;

class DjlUploadTest : public ExchangeTest {
 protected:
  DjlUploadTest() {
    AppSettings().Mode = "DJLMB";
    AppSettings().djlspool = env.Path("djlspool");
    AppSettings().MyName = "Taro";
    AppSettings().TimeZone = "+0900";
    fs::create_directories(AppSettings().djlspool);
    // The time gives the 090507 in S090507 and K090507.TXT; with a running clock the two messages
    // of the first test could land in different files.
    env.clock.SetWall(1797757507);  // Sunday 2026-12-20 09:05:07
  }
};

TEST_F(DjlUploadTest, NewMessagesGoToTheUploadFile) {
  env.Write("SIGNATUR.TXT", "-- \r\nJA1XYZ\r\n");
  env.Write("SEND.TXT", "Hello\r\nSecond line\r\n");
  ASSERT_EQ(FileWrite(env.Path("SEND.TXT"), "B$", "all", "jpn", " Test title ", "*", true), 0);
  // A reply in the same second extends the same file; no signature asked for.
  env.Write("SEND.TXT", "In-reply-to: JA2ABC's message\r\n\r\nYes.\r\n");
  // The empty area leaves two blanks after the @ in the command line and no @ in the To header.
  // This text brings its own In-reply-to header, so no blank line is put between Subject and the
  // text, unlike in the first message.
  ASSERT_EQ(FileWrite(env.Path("SEND.TXT"), "P ", "ja2abc", "", "RE:Hi", "*", false), 0);
  EXPECT_EQ(env.Read("djlspool/S090507"),
            "SB ALL @ JPN < JA1XYZ $1_JA1XYZ\r\n"
            " Test title \r\n"
            "Posting-Front-End: VXQ-NEWS for Windows Version 4.5  (Build 240)\r\n"
            "Date: Sun, 20 Dec 26 09:05:07 +0900\r\n"
            "To: ALL@JPN\r\n"
            "From: JA1XYZ@JA1BBS.TKY.JPN.AS (Taro)\r\n"
            "Subject: Test title\r\n"
            "\r\n"
            "Hello\r\nSecond line\r\n"
            "-- \r\nJA1XYZ\r\n"
            "/EX\r\n"
            "SP JA2ABC @  < JA1XYZ\r\n"
            "RE:Hi\r\n"
            "Posting-Front-End: VXQ-NEWS for Windows Version 4.5  (Build 240)\r\n"
            "Date: Sun, 20 Dec 26 09:05:07 +0900\r\n"
            "To: JA2ABC\r\n"
            "From: JA1XYZ@JA1BBS.TKY.JPN.AS (Taro)\r\n"
            "Subject: RE:Hi\r\n"
            "In-reply-to: JA2ABC's message\r\n\r\nYes.\r\n"
            "/EX\r\n");
  // Nothing is stored here; the counter and the history files go on as for a stored message.
  EXPECT_EQ(Numbers(), std::vector<std::string>{""});
  EXPECT_FALSE(env.Exists("1"));
  // The two messages took numbers 1 and 2, so 3 is next.
  EXPECT_EQ(ProfileString("Mail", "NextNumber", "", 20, AppState().SettingsPath), "3");
  EXPECT_NE(env.Read("BID.DAT").find("1_JA1XYZ"), std::string::npos);
}

TEST_F(DjlUploadTest, MissingUploadDirectoryFailsTheStore) {
  // The fixture's constructor has already made the directory, so it is removed again to make the
  // write fail.
  fs::remove_all(AppSettings().djlspool);
  env.Write("SEND.TXT", "Hello\r\n");
  StoreResult result;
  EXPECT_NE(FileWrite(env.Path("SEND.TXT"), "B$", "ALL", "JPN", "t", "*", false, &result), 0);
  EXPECT_EQ(result.error.number, ENOENT);
  EXPECT_FALSE(result.error.stored);
}

TEST_F(DjlUploadTest, CompactionWritesDeleteRequests) {
  vxq::Table().Clear();
  vxq::Table()[0] = Entry(5, "BFK");
  vxq::Table().Append(Entry(6, "BF"));
  vxq::Table().Append(Entry(7, "PFK"));
  // Removed first so that the check below proves compaction did not write an index. Only 5 and 7
  // carry the K mark, so 6 gets no request.
  fs::remove(env.Path("FILE.IDX"));
  ASSERT_EQ(CompactStore(), 0);
  EXPECT_EQ(env.Read("djlspool/K090507.TXT"), "K 5\r\nK 7\r\n");
  EXPECT_FALSE(env.Exists("FILE.IDX"));
  EXPECT_EQ(vxq::Table().Count(), 3);  // the marks stay until the next start
}

}  // namespace
}  // namespace vxq::test

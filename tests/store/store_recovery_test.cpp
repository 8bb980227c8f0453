#include "store/store_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/exchange_hooks.h"
#include "store/djl_hooks.h"
#include "store/history_files.h"
#include "store/store_fixture.h"
#include "store/store_text.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

class StoreRecoveryTest : public StoreTest {
 protected:
  StoreRecoveryTest() {
    AppSettings().MsgDir = env.Path("msg");
    std::filesystem::create_directory(env.Path("msg"));
  }
};

// Temporaries of interrupted writes go: all of them in the message directory, only the
// store's own in the user-file directory (another program may write there the same way).
// A message file the index never got goes, logged; index lines past the load limit still
// name theirs.
TEST_F(StoreRecoveryTest, KilledWritersLeftoversAreCleared) {
  std::string index;
  for (int n = 1; n <= 2521; ++n) index += IndexLine(Entry(n, "BF")) + "\r\n";
  env.Write("msg/FILE.IDX", index);
  for (const char* name :
       {"1", "2520", "2521", "2522", "00012", ".FILE.IDX.a1B2c3", ".7.Zz9yX8", ".SPOOL.JNL.q1w2e3"})
    env.Write(std::string("msg/") + name, "x");
  for (const char* name : {".BID.DAT.a1b2c3", ".VXQNEWS.INI.Q1W2E3", "..vxq-text.ab12cd.EF34gh",
                           ".notes.txt.a1b2c3", ".FILE.IDX.a1b2c3"})
    env.Write(name, "x");
  Load();
  ClearCrashLeftovers();
  std::vector<std::string> left;
  for (const auto& f : std::filesystem::directory_iterator(env.Path("msg")))
    left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"00012", "1", "2520", "2521", "FILE.IDX"}));
  EXPECT_FALSE(env.Exists(".BID.DAT.a1b2c3"));
  EXPECT_FALSE(env.Exists(".VXQNEWS.INI.Q1W2E3"));
  EXPECT_FALSE(env.Exists("..vxq-text.ab12cd.EF34gh"));
  EXPECT_TRUE(env.Exists(".notes.txt.a1b2c3"));
  EXPECT_TRUE(env.Exists(".FILE.IDX.a1b2c3"));  // not the message directory
  EXPECT_NE(env.Read("LOG.TXT").find("Store>"), std::string::npos);
  EXPECT_NE(env.Read("LOG.TXT").find("2522\r\n"), std::string::npos);
}

// An index that holds no message (lost, or emptied by hand) costs the store no file.
TEST_F(StoreRecoveryTest, EmptyIndexLeavesTheMessageFilesAlone) {
  env.Write("msg/FILE.IDX", "");
  env.Write("msg/1", "x");
  env.Write("msg/2", "x");
  Load();
  ClearCrashLeftovers();
  EXPECT_TRUE(env.Exists("msg/1"));
  EXPECT_TRUE(env.Exists("msg/2"));
}

// A writer killed between a received bulletin's index line and its BID: the next start puts
// the BIDs of the index into BID.DAT (lines past the load limit too, deleted ones not), so
// the bulletin offered again is refused.
TEST_F(StoreRecoveryTest, BidsOfTheIndexReachBidDat) {
  std::string index;
  for (int n = 1; n <= 2519; ++n) index += IndexLine(Entry(n, "BF")) + "\r\n";
  for (const MessageEntry& e :
       {Entry(2520, "BF", "ALL", "JPN", "JA2ABC", "261220", "t", "10_JA2BBS"),
        Entry(2521, "B$", "ALL", "JPN", "JA1XYZ", "261220", "t", "2521_JA1XYZ"),
        Entry(2522, "BFK", "ALL", "JPN", "JA2ABC", "261220", "t", "11_JA2BBS"),
        Entry(2523, "BF", "ALL", "JPN", "JA2ABC", "261220", "t", "12_JA2BBS")})
    index += IndexLine(e) + "\r\n";
  env.Write("msg/FILE.IDX", index);
  env.Write("BID.DAT", "VXQ-NEWS V4.3 BID.DAT\r\n12_JA2BBS\r\n");
  Load();
  ClearCrashLeftovers();
  EXPECT_EQ(env.Read("BID.DAT"),
            "VXQ-NEWS V4.3 BID.DAT\r\n12_JA2BBS\r\n10_JA2BBS\r\n2521_JA1XYZ\r\n");
  EXPECT_NE(env.Read("LOG.TXT").find("10_JA2BBS"), std::string::npos);
  EXPECT_EQ(FileBidScan("10_JA2BBS"), -1);
}

// In mode "DJLMB" the table is the mailbox's: the store of the other modes in the message
// directory is not swept against it, and is whole when the user switches back.
TEST_F(StoreRecoveryTest, MailboxModeLeavesTheMessageDirectoryAlone) {
  env.Write("msg/FILE.IDX", IndexLine(Entry(1, "BF")) + "\r\n");
  for (const char* name : {"1", "2", ".FILE.IDX.a1B2c3"})
    env.Write(std::string("msg/") + name, "x");
  AppSettings().Mode = kModeDjl;
  DjlHooks().loadMailbox = [](bool) { Table().Append(Entry(9, "BF")); };
  Load();
  ClearInterruptedWork();
  for (const char* name : {"1", "2", ".FILE.IDX.a1B2c3"})
    EXPECT_TRUE(env.Exists(std::string("msg/") + name)) << name;
}

// Every verb that may write the store clears what a killed writer left before it works.
TEST_F(StoreRecoveryTest, EveryWritingVerbSweepsTheLeftovers) {
  env.Write("VXQNEWS.INI",
            "[Config]\r\nMyCall=JA1XYZ\r\nHomeRBBS=JA1BBS\r\nMsgDir=" + env.Path("msg") + "\r\n");
  env.Write("body.txt", "text\r\n");
  env.Write("msg/FILE.IDX", IndexLine(Entry(1, "BF")) + "\r\n");
  env.Write("msg/1", "x");
  for (const char* verb :
       {"post --mail --to JA2ABC --title t --no-signature body.txt",
        "receive --to ALL --from JA3ABC --title r body.txt", "delete 1", "delete-old 30", "compact",
        "rebuild-history", "spool", "autopilot", "forward"}) {
    env.Write("msg/.FILE.IDX.a1B2c3", "x");
    env.Write(".BID.DAT.q1w2e3", "x");
    const VxqRun run = Vxq(env, verb);
    EXPECT_FALSE(env.Exists("msg/.FILE.IDX.a1B2c3")) << verb << "\n" << run.out;
    EXPECT_FALSE(env.Exists(".BID.DAT.q1w2e3")) << verb;
  }
}

}  // namespace
}  // namespace vxq::test

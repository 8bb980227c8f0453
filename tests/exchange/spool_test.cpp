#include "exchange/spool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "config/profile.h"
#include "exchange/exchange_fixture.h"
#include "exchange/exchange_hooks.h"
#include "store/archive_hooks.h"
#include "store/index_load.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

namespace fs = std::filesystem;

std::string Block(const std::string& command, const std::string& title,
                  const std::string& text = "Body\r\n") {
  return command + "\r\n" + title + "\r\n" + text + "/EX\r\n";
}

class SpoolTest : public ExchangeTest {
 protected:
  SpoolTest() {
    AppSettings().spooldir = env.Path("spool");
    fs::create_directories(AppSettings().spooldir);
  }
  // Own postings in mode "DJLMB", with an upload that fails once, at the second message.
  void FailSecondUpload() {
    AppSettings().Mode = "DJLMB";
    AppSettings().spoolup = -1;
    DjlHooks().upload = [this](const DjlUpload& u) {
      if (uploaded.size() == 1 && !failed) {
        failed = true;
        errno = ENOSPC;
        return -1;
      }
      uploaded.push_back(u.title);
      return 0;
    };
  }
  std::vector<std::string> uploaded;  // the titles uploaded, in order
  bool failed = false;

  std::string Spool(const std::string& name, const std::string& data) {
    env.Write("spool/" + name, data);
    return env.Path("spool/" + name);
  }
  // The numbers and titles of the stored messages (the empty table's blank slot left out).
  std::vector<std::string> Stored(std::string MessageEntry::*field) const {
    std::vector<std::string> out;
    for (const MessageEntry& e : vxq::Table().Entries())
      if (!e.Blank()) out.push_back(e.*field);
    return out;
  }
  // Status, To, AtBbs, From, Bid and Title of each stored message.
  std::vector<std::string> Stored() const {
    std::vector<std::string> out;
    for (const MessageEntry& e : vxq::Table().Entries())
      if (!e.Blank())
        out.push_back(e.Status + "|" + e.To + "|" + e.AtBbs + "|" + e.From + "|" + e.Bid + "|" +
                      e.Title);
    return out;
  }
};

TEST_F(SpoolTest, BlocksStoredAsOwnOrReceived) {
  const std::string two = Block("SB ALL @ JPN < JA2ABC $9_JA2ABC", "First") +
                          Block("sp ja3def @ ja3bbs", "Second", "Line 1\r\nLine 2\r\n");
  struct Case {
    int spoolup;
    std::string data;
    std::vector<std::string> stored;
  } cases[] = {
      // Own postings: the user's call sign, new BIDs for bulletins, "P " for mail.
      {-1, two, {"B$|ALL|JPN|JA1XYZ|1_JA1XYZ|First", "P |JA3DEF|JA3BBS|JA1XYZ||Second"}},
      // As received: the command's sender and BID.
      {0, two, {"BF|ALL|JPN|JA2ABC|9_JA2ABC|First", "PF|JA3DEF|JA3BBS|JA1XYZ||Second"}},
      // No sender part: the user's call sign with the parsed BID.
      {0, Block("SB ALL $77_JA9ZZZ", "No sender"), {"BF|ALL||JA1XYZ|77_JA9ZZZ|No sender"}},
      {-1, "", {}},
  };
  for (const Case& c : cases) {
    vxq::Table().Clear();
    AppSettings().spoolup = c.spoolup;
    const std::string path = Spool("IN.TXT", c.data);
    EXPECT_TRUE(ProcessSpoolFile(path));
    EXPECT_EQ(Stored(), c.stored) << c.data;
    EXPECT_FALSE(fs::exists(path));
  }
  // The text went through the work file unchanged; own postings get a header and signature.
  EXPECT_EQ(env.Read("SPOOLOUT.TXT"), "Body\r\n");
}

TEST_F(SpoolTest, OwnPostingGetsTheSignature) {
  env.Write("SIGNATUR.TXT", "-- JA1XYZ\r\n");
  AppSettings().spoolup = -1;
  ASSERT_TRUE(ProcessSpoolFile(Spool("IN", Block("SB ALL @ JPN", "t", "Hi\r\n"))));
  const std::string stored = env.Read("1");
  EXPECT_NE(stored.find("\r\nHi\r\n-- JA1XYZ\r\n"), std::string::npos) << stored;
}

TEST_F(SpoolTest, BadBlockStartDeletesTheRest) {
  AppSettings().spoolup = 0;
  const std::string path =
      Spool("IN", Block("SB ALL < JA2ABC", "1") + Block("SB ALL < JA2ABC", "2") +
                      "Hello there\r\n" + Block("SB ALL < JA2ABC", "4"));
  EXPECT_FALSE(ProcessSpoolFile(path));
  EXPECT_EQ(Stored(&MessageEntry::Number), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SpoolTest, FileEndingInsideABlockStays) {
  AppSettings().spoolup = 0;
  const std::string cut = "SB ALL < JA2ABC\r\nTitle\r\nText without its end\r\n";
  const std::string path = Spool("IN", Block("SB ALL < JA2ABC", "1") + cut);
  EXPECT_FALSE(ProcessSpoolFile(path));
  EXPECT_EQ(Stored(&MessageEntry::Number), std::vector<std::string>{"1"});
  EXPECT_EQ(env.Read("spool/IN"), cut);  // kept, without the block stored
  // Whoever writes the file finishes it: only the new block is stored.
  env.Write("spool/IN", cut + "/EX\r\n");
  EXPECT_TRUE(ProcessSpoolFile(path));
  EXPECT_EQ(Stored(&MessageEntry::Number), (std::vector<std::string>{"1", "2"}));
}

// A store failure keeps the file for the next attempt, which must not store the blocks that
// went in before the failure a second time.
TEST_F(SpoolTest, StoreFailureNeverStoresABlockTwice) {
  FailSecondUpload();
  const std::string path =
      Spool("IN", Block("SB ALL", "1") + Block("SB ALL", "2") + Block("SB ALL", "3"));
  EXPECT_FALSE(ProcessSpoolFile(path));
  EXPECT_EQ(uploaded, std::vector<std::string>{"1"});
  EXPECT_EQ(env.Read("spool/IN"), Block("SB ALL", "2") + Block("SB ALL", "3"));
  EXPECT_TRUE(ProcessSpoolFile(path));
  EXPECT_EQ(uploaded, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(fs::exists(path));
}

// A writer killed right after a block reached the store, before the spool file was
// rewritten: the next writer's start takes the block out of the file, so it is stored once
// (with spoolup -1 a second copy would get a BID of its own and be uploaded too).
TEST_F(SpoolTest, KilledAfterStoringABlockTheNextWriterStoresItNoMore) {
  for (const int spoolup : {-1, 0}) {
    AppSettings().spoolup = spoolup;
    const std::string path = Spool("IN", Block("SB ALL < JA3ABC $1_JA3ABC", "one") +
                                             Block("SB ALL < JA3ABC $2_JA3ABC", "two"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ServerOutHook() = [](long, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&,
                           const std::string&) { ::_exit(9); };
      ProcessSpoolFile(path);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 9);
    EXPECT_TRUE(env.Exists("SPOOL.JNL"));
    AppState().IndexLoaded = false;
    IndexLoad(false);
    ClearInterruptedWork();
    EXPECT_FALSE(env.Exists("SPOOL.JNL"));
    EXPECT_EQ(env.Read("spool/IN"), Block("SB ALL < JA3ABC $2_JA3ABC", "two"));
    EXPECT_TRUE(ProcessSpoolFile(path));
    EXPECT_EQ(Stored(&MessageEntry::Title), (std::vector<std::string>{"one", "two"}));
    Table().Clear();
    env.Write("FILE.IDX", "");
  }
}

// The same when the file cannot even be rewritten (here: a full disk): the run remembers
// how far it got.
TEST_F(SpoolTest, UnrewritableFileNeverStoresABlockTwice) {
  FailSecondUpload();
  const std::string text(600, 'x');
  const std::string data = Block("SB ALL", "1", text + "\r\n") +
                           Block("SB ALL", "2", text + "\r\n") +
                           Block("SB ALL", "3", text + "\r\n");
  const std::string path = Spool("IN", data);
  bool first;
  {
    const FileSizeLimit full(1000);  // room for one block's text, not for the two blocks left
    first = ProcessSpoolFile(path);
  }
  EXPECT_FALSE(first);
  EXPECT_EQ(env.Read("spool/IN"), data);
  EXPECT_TRUE(ProcessSpoolFile(path));
  EXPECT_EQ(uploaded, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SpoolTest, OneFilePerTickAllFromTheMenu) {
  AppSettings().spoolup = 0;
  for (const char* name : {"C.TXT", "A.TXT", "B.TXT"}) Spool(name, Block("SB ALL < JA2ABC", name));
  Spool(".partial", Block("SB ALL < JA2ABC", "hidden"));  // still being written
  fs::create_directories(env.Path("spool/sub"));
  SpoolTick();
  EXPECT_FALSE(env.Exists("spool/A.TXT"));
  EXPECT_TRUE(env.Exists("spool/B.TXT"));
  SpoolTick();
  EXPECT_EQ(Stored().size(), 2u);
  Spool("D.TXT", Block("SB ALL < JA2ABC", "D.TXT"));
  EXPECT_EQ(SpoolOutAll(), 2);
  EXPECT_EQ(Stored(&MessageEntry::Title),
            (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "D.TXT"}));
  EXPECT_TRUE(env.Exists("spool/.partial"));
  SpoolTick();  // nothing left
  EXPECT_EQ(Stored().size(), 4u);
}

// The program's own folders are never taken for the spool directory: their files would be
// taken for messages and deleted.
TEST_F(SpoolTest, OwnDirectoriesAreRefused) {
  AppSettings().MsgDir = env.Path("msg");
  AppSettings().UserDir = AppSettings().UserDirPrefix = env.Path("user");
  AppState().ProgramDir = env.Path("program");
  AppSettings().djlspool = env.Path("djlspool");
  for (const char* d : {"msg", "user", "program", "djlspool"}) {
    fs::create_directories(env.Path(d));
    env.Write(std::string(d) + "/LOG.TXT", Block("SB ALL", "not a spool file"));
  }
  AppSettings().Mode = "DJLMB";
  for (const char* d : {"msg", "user/", "program", "djlspool", "user/../msg"}) {
    AppSettings().spooldir = env.Path(d);
    EXPECT_NE(SpoolDirectoryRefusal(AppSettings().spooldir), "") << d;
    SpoolOutAll();
  }
  for (const char* d : {"msg", "user", "program", "djlspool"})
    EXPECT_TRUE(env.Exists(std::string(d) + "/LOG.TXT")) << d;
  EXPECT_EQ(SpoolDirectoryRefusal(env.Path("spool")), "");
  AppSettings().spooldir = env.Path("missing");
  EXPECT_TRUE(SpoolFiles().empty());
}

TEST_F(SpoolTest, DialogSaves) {
  ASSERT_TRUE(SaveSpoolSettings(env.Path("Spool Dir"), false));
  EXPECT_EQ(AppSettings().spooldir, env.Path("Spool Dir"));
  EXPECT_EQ(AppSettings().spoolup, 0);
  EXPECT_EQ(ProfileString("Option", "spooldir", "", 300, AppState().SettingsPath),
            env.Path("Spool Dir"));
  EXPECT_EQ(ProfileString("Option", "spoolup", "", 20, AppState().SettingsPath), "0");
}

TEST_F(SpoolTest, VxqSpool) {
  env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\n[Option]\r\nspooldir=" +
                               AppSettings().spooldir + "\r\nspoolup=0\r\n");
  Spool("A", Block("SB ALL < JA2ABC", "one") + Block("SB ALL < JA2ABC", "two"));
  Spool("B", "SB ALL\r\nTitle\r\n");
  VxqRun run = Vxq(env, "spool");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("spool/A: taken over\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("spool/B: kept for the next attempt\n"), std::string::npos) << run.out;
  run = Vxq(env, "list");
  EXPECT_EQ(SplitLines(run.out).size(), 2u) << run.out;
}

}  // namespace
}  // namespace vxq::test

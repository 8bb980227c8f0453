// The store verbs of vxq, run as a user would run them.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/sjis.h"
#include "store/store_text.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq::test {
namespace {

class StoreVerbsTest : public ::testing::Test {
 protected:
  StoreVerbsTest() {
    env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\nHomeRBBS=JA1BBS\r\nMsgDir=" +
                                 env.Path("msg/store") + "\r\nUserDir=" + env.Dir() + "\r\n");
  }
  TestEnv env;
};

TEST_F(StoreVerbsTest, MissingDirectoryIsCreatedOnlyWithCreateDir) {
  VxqRun run = Vxq(env, "list");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("メッセージを格納するディレクトリ"), std::string::npos) << run.out;
  EXPECT_FALSE(env.Exists("msg"));
  run = Vxq(env, "list --create-dir");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(env.Exists("msg/store/FILE.IDX"));
}

TEST_F(StoreVerbsTest, PostReceiveListShowDelete) {
  std::filesystem::create_directories(env.Path("msg/store"));
  env.Write("body.txt", "Hello\r\n");
  env.Write("rx.txt",
            "R:261220\r\n\r\n<html><body>" + ToSjis("表示") + "<br>&gt;</body></html>\r\n");
  VxqRun run = Vxq(env, "post --bulletin --to all --at jpn --title 'First' --no-signature < '" +
                            env.Path("body.txt") + "'");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "1\n");
  run = Vxq(env, "receive --to all --from ja2abc --title '表題' --bid 5_JA2ABC --code 'B$' '" +
                     env.Path("rx.txt") + "'");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "2\n");

  run = Vxq(env, "list --from 'JA2*'");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.substr(0, 18), "00002 B$     52 AL");
  EXPECT_NE(run.out.find("表題\n"), std::string::npos);
  EXPECT_EQ(run.out.find("00001"), std::string::npos);

  run = Vxq(env, "show 2");
  EXPECT_EQ(run.out, "R:261220\n\n表示\n>\n");
  EXPECT_EQ(Vxq(env, "show 9").status, 1);

  run = Vxq(env, "delete 1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_FALSE(env.Exists("msg/store/1"));
  EXPECT_EQ(Vxq(env, "list").out.find("00001"), std::string::npos);
  EXPECT_EQ(Vxq(env, "delete 1").status, 1);  // gone for good

  EXPECT_EQ(Vxq(env, "rebuild-history").status, 0);
  EXPECT_EQ(env.Read("CALL.DAT"), "JA2ABC\r\n");
  EXPECT_EQ(Vxq(env, "delete-old 0").out, "1\n");
  EXPECT_EQ(env.Read("msg/store/FILE.IDX"), "");
}

TEST_F(StoreVerbsTest, TextFromTheTerminalIsStoredAsShiftJis) {
  std::filesystem::create_directories(env.Path("msg/store"));
  // UTF-8 typed into the terminal is converted; Shift-JIS piped in is kept as it is.
  env.Write("utf8.txt", "こんにちは\n");
  ASSERT_EQ(
      Vxq(env, "post --bulletin --to ALL --title T --no-signature < '" + env.Path("utf8.txt") + "'")
          .status,
      0);
  env.Write("sjis.txt", ToSjis("７３") + "\r\n");
  ASSERT_EQ(
      Vxq(env, "post --bulletin --to ALL --title T --no-signature < '" + env.Path("sjis.txt") + "'")
          .status,
      0);
  EXPECT_NE(env.Read("msg/store/1").find(ToSjis("こんにちは") + "\r\n"), std::string::npos)
      << env.Read("msg/store/1");
  EXPECT_NE(env.Read("msg/store/2").find(ToSjis("７３") + "\r\n"), std::string::npos);
}

// A store whose index holds as many messages as the load reads refuses a new one, naming the
// limit, instead of storing it where no list shows it; one below the limit takes the last.
TEST_F(StoreVerbsTest, FullStoreRefusesANewMessageNamingTheLimit) {
  std::filesystem::create_directories(env.Path("msg/store"));
  std::string index;
  for (int n = 1; n <= 2519; ++n) {
    index += std::to_string(n) + "\tTXT\tNON\tBF\t4\tALL\tJPN\tJA2ABC\t261220\t1234\t\tt\r\n";
    if (n == 7) index += "not a message line\r\n";  // kept, but no message
  }
  env.Write("msg/store/FILE.IDX", index);
  env.Write("body.txt", "text\r\n");
  VxqRun run = Vxq(env, "post --bulletin --to ALL --title last --no-signature body.txt");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\n2520\n"), std::string::npos) << run.out;  // after the 2000 warning
  EXPECT_EQ(Vxq(env, "show 2520").status, 0);
  const std::string full = env.Read("msg/store/FILE.IDX");
  for (const char* verb : {"post --bulletin --to ALL --title more --no-signature body.txt",
                           "receive --to ALL --from JA2ABC --title more body.txt"}) {
    run = Vxq(env, verb);
    EXPECT_EQ(run.status, 1) << verb;
    EXPECT_NE(run.out.find("2520 件に達しているため記録できません"), std::string::npos) << run.out;
    EXPECT_EQ(env.Read("msg/store/FILE.IDX"), full) << verb;
    EXPECT_FALSE(env.Exists("msg/store/2521")) << verb;
  }
}

// A received bulletin's BID is known to the store whatever its code, so a forwarding
// exchange refuses it later; a code the store does not know is refused before anything.
TEST_F(StoreVerbsTest, ReceiveRecordsTheBidAndChecksTheCode) {
  std::filesystem::create_directories(env.Path("msg/store"));
  env.Write("rx.txt", "text\r\n");
  VxqRun run = Vxq(env, "receive --to ALL --from JA2ABC --title t --bid 77_JA2ABC rx.txt");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(env.Read("BID.DAT"), "77_JA2ABC\r\n");
  for (const char* code : {"'B$K '", "X", "'../x'", "b$"}) {
    run = Vxq(env,
              std::string("receive --to ALL --from JA2ABC --title t --code ") + code + " rx.txt");
    EXPECT_EQ(run.status, 2) << code;
    EXPECT_NE(run.out.find("vxq receive: unknown code"), std::string::npos) << run.out;
  }
  EXPECT_EQ(SplitLines(env.Read("msg/store/FILE.IDX")).size(), 1u);
}

// Day counts a user could not mean are refused with a reason instead of coming round to
// small ones (3000000000 used to delete every message).
TEST_F(StoreVerbsTest, DeleteOldRefusesDayCountsOutsideTheDates) {
  std::filesystem::create_directories(env.Path("msg/store"));
  env.Write("rx.txt", "text\r\n");
  ASSERT_EQ(Vxq(env, "receive --to ALL --from JA2ABC --title t rx.txt").status, 0);
  for (const char* days : {"3000000000", "2147483648", "36526", "-1", "7x", "''"}) {
    const VxqRun run = Vxq(env, std::string("delete-old ") + days);
    EXPECT_EQ(run.status, 2) << days;
    EXPECT_NE(run.out.find("is no day count"), std::string::npos) << run.out;
  }
  EXPECT_EQ(Vxq(env, "delete-old 36525").out, "0\n");
  EXPECT_TRUE(env.Exists("msg/store/1"));
}

// Settings from a device end with an error rather than memory without end; a relative
// program directory or settings path means the folder vxq was started in.
TEST_F(StoreVerbsTest, SettingsPathsFromTheCommandLine) {
  VxqRun run = Vxq(env, "--settings /dev/zero settings");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("/dev/zero"), std::string::npos) << run.out;
  std::filesystem::create_directories(env.Path("here"));
  const std::string cmd = "cd '" + env.Path("here") +
                          "' && VXQNEWS_HOME=home LC_ALL=C.UTF-8 '" VXQ_CLI_PATH
                          "' --settings rel.ini set Config MyCall JA9ZZZ 2>&1";
  run = Finish(::popen(cmd.c_str(), "r"));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(env.Read("here/rel.ini").find("MyCall=JA9ZZZ"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(env.Path("here/home")));
}

TEST_F(StoreVerbsTest, EveryVerbHasHelpAndRejectsBadArguments) {
  for (const char* verb :
       {"list", "show", "post", "receive", "delete", "delete-old", "compact", "rebuild-history"}) {
    VxqRun run = Vxq(env, std::string(verb) + " --help");
    EXPECT_EQ(run.status, 0) << verb;
    EXPECT_EQ(run.out.rfind(std::string("usage: vxq [--settings FILE] ") + verb, 0), 0u) << run.out;
    EXPECT_EQ(Vxq(env, std::string(verb) + " --no-such-option").status, 2) << verb;
  }
  EXPECT_EQ(Vxq(env, "post --mail --bulletin --to A --title T").status, 2);
  EXPECT_EQ(Vxq(env, "list --trash --held").status, 2);
}

}  // namespace
}  // namespace vxq::test

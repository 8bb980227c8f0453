// vxq autopilot killed in the middle of a run (a power cut, a systemd stop gone wrong), then run
// again: what the BBS already has is not sent again and what is stored is not read again,
// because each upload's "F", the list's ListNum and the reservations reach their files as they
// happen. Real processes: vxq against the vxq_peer program on a pseudo-terminal, killed with
// SIGKILL at the moment the peer stalls.
#include <gtest/gtest.h>

#include <string>

#include "autopilot/connect_script.h"
#include "store/store_text.h"
#include "support/test_env.h"
#include "support/vxq_kill.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using test::ProgramRun;
using test::Vxq;

constexpr const char* kLogin =
    "any\nany\nany\nexpect JA1ABC\nsend [FBB-7.0.11-AB1FHMRX$]\nsend (1) JA1BBS BBS>\n";

// An empty list's "LL 1" answered with nothing newer, then the good-bye.
constexpr const char* kNoNewest = "expect LL 1\nsend (1) JA1BBS BBS>\nexpect B\ndrop\n";

class AutopilotKill : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* set : {"Config MyCall JA1ABC", "Config Link RS232C", "AutoPilot ListNum 0"})
      ASSERT_EQ(Vxq(env, std::string("set ") + set).status, 0);
    ASSERT_EQ(Vxq(env, "autopilot-preset FBB 7").status, 0);
    env.Write(kConnectScriptName, "S\r\nJA1ABC\r\n");
  }

  void Post(const std::string& title) {
    env.Write("text.txt", title + " text.\r\n");
    const ProgramRun post = Vxq(env, "post --bulletin --to ALL --at WW --title " + title +
                                         " --no-signature '" + env.Path("text.txt") + "'");
    ASSERT_EQ(post.status, 0) << post.out;
  }
  // The peer lines of one upload of message `number`, answered.
  std::string Upload(int number, const std::string& title) {
    std::string s = "expect SB ALL @ WW $" + std::to_string(number) +
                    "_JA1ABC\nsend Enter the title\nexpect " + title + "\nsend Enter the text\n";
    for (const std::string& line : SplitLines(env.Read(std::to_string(number))))
      s += "expect " + line + "\n";
    return s + "expect /EX\nsend Bid: " + std::to_string(number) +
           "_JA1ABC\nsend (1) JA1BBS BBS>\n";
  }
  static std::string Reply(int number) {
    const std::string n = std::to_string(number);
    return "send From        : JA1DEF\nsend Message #   : " + n + "\nsend Subject     : B" + n +
           "\nsend\nsend Text of " + n + ".\nsend\nsend          --- End of message#: " + n +
           " from JA1DEF to ALL ---\nsend\nsend (1) JA1BBS BBS>\n";
  }

  // Runs vxq autopilot against `script` and kills it once the log shows `sent` went out.
  void KillAfter(const std::string& script, const std::string& sent) {
    test::PeerProgram peer = test::StartPeerAsDevice(env, script);
    ASSERT_FALSE(peer.device.empty());
    const bool killed = test::KillVxqWhenSeen(env, "autopilot", "LOG.TXT", "SEND>" + sent);
    peer.Finish();
    ASSERT_TRUE(killed) << env.Read("vxq.out") << env.Read("peer.err");
  }
  // Runs vxq autopilot to its end against `script`, which must be played whole.
  void Resume(const std::string& script) {
    test::PeerProgram peer = test::StartPeerAsDevice(env, script);
    ASSERT_FALSE(peer.device.empty());
    const ProgramRun run = Vxq(env, "autopilot");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(peer.Finish().status, 0) << env.Read("peer.err");
  }

  test::TestEnv env;
};

TEST_F(AutopilotKill, KilledDuringTheUploadsTheSentOneIsNotSentAgain) {
  Post("One");
  Post("Two");
  KillAfter(kLogin + Upload(1, "One") + "expect SB ALL @ WW $2_JA1ABC\ndelay 60000\n",
            "SB ALL @ WW $2_JA1ABC");
  const std::string index = env.Read("FILE.IDX");
  EXPECT_NE(index.find("1\tTXT\tNON\tBF\t"), std::string::npos) << index;
  EXPECT_NE(index.find("2\tTXT\tNON\tB$\t"), std::string::npos) << index;
  Resume(kLogin + Upload(2, "Two") + "expect L 1-21\nsend (1) JA1BBS BBS>\n" + kNoNewest);
}

TEST_F(AutopilotKill, KilledDuringTheReadsTheStoredOneIsNotReadAgain) {
  const std::string l101 = "101    B$L     12 ALL   @WW     JA1DEF 0102/1336 B101";
  const std::string l102 = "102    B$L     12 ALL   @WW     JA1DEF 0102/1336 B102";
  KillAfter(std::string(kLogin) + "expect L 1-21\nsend\nsend " + l102 + "\nsend " + l101 +
                "\nsend (1) JA1BBS BBS>\nexpect R 101\n" + Reply(101) +
                "expect R 102\nsend From        : JA1DEF\ndelay 60000\n",
            "R 102");
  EXPECT_EQ(env.Read("READNEXT.TXT"), l102 + "\r\n\r\n");
  EXPECT_NE(env.Read("FILE.IDX").find("\tB101"), std::string::npos);
  EXPECT_NE(env.Read("VXQNEWS.INI").find("ListNum=102"), std::string::npos)
      << env.Read("VXQNEWS.INI");
  Resume(kLogin + std::string("expect R 102\n") + Reply(102) +
         "expect L 103-123\nsend (1) JA1BBS BBS>\n" + kNoNewest);
  EXPECT_FALSE(env.Exists("READNEXT.TXT"));
}

}  // namespace
}  // namespace vxq

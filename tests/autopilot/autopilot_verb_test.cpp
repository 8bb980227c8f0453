// vxq autopilot as cron or a systemd timer runs it: against the vxq_peer program on a
// pseudo-terminal, in real time (a few seconds).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "autopilot/connect_script.h"
#include "store/store_text.h"
#include "support/child_process.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using test::ProgramRun;
using test::Vxq;

class AutopilotVerb : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* set : {"Config MyCall JA1ABC", "Config Link RS232C"})
      ASSERT_EQ(Vxq(env, std::string("set ") + set).status, 0);
    const ProgramRun preset = Vxq(env, "autopilot-preset FBB 7");
    ASSERT_EQ(preset.status, 0) << preset.out;
    EXPECT_NE(preset.out.find("ToFieldColum=19 AtbbsColum=26 CallColum=33 TitleColum=50 "
                              "ListCommand=1"),
              std::string::npos)
        << preset.out;
    env.Write(kConnectScriptName, "S\r\nJA1ABC\r\n");
  }
  test::TestEnv env;

  // An own bulletin, and a BBS that takes it, lists nothing new (nor for "LL 1", which the
  // empty list asks) and says good-bye; the run
  // then has a status to carry into the index by its closing compaction.
  ProgramRun UploadRun() {
    env.Write("text.txt", "Weekly net.\r\n");
    ProgramRun post = Vxq(env, "post --bulletin --to ALL --at WW --title Net --no-signature '" +
                                   env.Path("text.txt") + "'");
    EXPECT_EQ(post.status, 0) << post.out;
    std::string peer =
        "any\nany\nany\nexpect JA1ABC\nsend [FBB-7.0.11-AB1FHMRX$]\n"
        "send (1) JA1BBS BBS>\nexpect SB ALL @ WW $1_JA1ABC\nsend Enter the title\n"
        "expect Net\nsend Enter the text\n";
    for (const std::string& line : SplitLines(env.Read("1"))) peer += "expect " + line + "\n";
    peer +=
        "expect /EX\nsend Mid: 9_JA1BBS\nsend (1) JA1BBS BBS>\nexpect L 1-21\n"
        "send (1) JA1BBS BBS>\nexpect LL 1\nsend (1) JA1BBS BBS>\nexpect B\ndrop\n";
    env.Write("bbs.peer", peer);
    test::PeerProgram peerProgram = test::StartPeer(env, "--limit 30", "bbs.peer");
    EXPECT_TRUE(peerProgram.pipe);
    EXPECT_FALSE(peerProgram.device.empty());
    EXPECT_EQ(Vxq(env, "set Config Device " + peerProgram.device).status, 0);
    ProgramRun run = Vxq(env, "--monitor autopilot");
    ProgramRun peerRun = peerProgram.Finish();
    EXPECT_EQ(peerRun.status, 0) << env.Read("peer.err");
    return run;
  }
};

TEST_F(AutopilotVerb, OneRunUploadsAndCompacts) {
  const ProgramRun run = UploadRun();
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char* shown : {"[info] オートパイロット メッセージ送信中\n", "SB ALL @ WW $1_JA1ABC",
                            "[info] オートパイロット 回線断\n"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  // The compaction at the end carried the "F" into the index.
  EXPECT_NE(env.Read("FILE.IDX").find("\tBF\t"), std::string::npos) << env.Read("FILE.IDX");
}

// A run that went well but whose closing compaction fails (here the index's backup cannot
// be replaced) is no success: the new statuses did not reach the index.
TEST_F(AutopilotVerb, AFailedClosingCompactionExitsNonZero) {
  std::filesystem::create_directory(env.Path("FILE.BAK"));
  const ProgramRun run = UploadRun();
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("CompactStore"), std::string::npos) << run.out;
}

TEST_F(AutopilotVerb, AFailedRunSaysWhyInOneLineOnStandardError) {
  // FBB's answer to a wrong password: the run ends at once with FBB's words, as connect-test
  // does, instead of waiting out the receive time-out for a SID that never comes.
  test::PeerProgram peerProgram = test::StartPeerAsDevice(
      env,
      "any\nany\nany\nexpect JA1ABC\nsend Password error !\nraw Password : \ndelay 500\ndrop\n");
  ASSERT_FALSE(peerProgram.device.empty());
  ASSERT_EQ(Vxq(env, "set Config Language 1").status, 0);
  ProgramRun run = Vxq(env, "autopilot");
  EXPECT_EQ(run.status, 1);
  const std::string line =
      "\nvxq autopilot: after the login: the BBS refused the login: Password error !\n";
  EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("vxq autopilot:"), run.out.rfind("vxq autopilot:")) << "one line";
  peerProgram.Finish();
}

TEST_F(AutopilotVerb, FailedOrMissingSetUpExitsNonZero) {
  ASSERT_EQ(Vxq(env, "set Config Device /dev/vxq-no-such-tty").status, 0);
  ProgramRun run = Vxq(env, "autopilot");
  EXPECT_EQ(run.status, 1) << run.out;
  // The connect script from SetUp is still there, so this run gets as far as the log and fails at
  // the device.
  EXPECT_NE(env.Read("LOG.TXT").find("AutoPilot>"), std::string::npos);
  // Without the script the start check refuses first. The exit status is 1 again, so the message
  // is what tells the two failures apart.
  std::remove(env.Path(kConnectScriptName).c_str());
  run = Vxq(env, "autopilot");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("ＲＢＢＳへのコネクト方法が指定されていません。"), std::string::npos)
      << run.out;
}

TEST_F(AutopilotVerb, SigtermWhileTheBbsFloodsEndsTheRunNamingTheSignal) {
  // NUL bytes end no line, so no line bound ends this run: only the time-out, or SIGTERM.
  test::PeerProgram peerProgram = test::StartPeerAsDevice(
      env,
      "any\nany\nany\nexpect JA1ABC\nsend [FBB-7.0.11-AB1FHMRX$]\nsend (1) JA1BBS BBS>\n"
      "expect L 1-21\nflood 100000000000 nul\n");
  ASSERT_FALSE(peerProgram.device.empty());
  ASSERT_EQ(Vxq(env, "set Config Language 1").status, 0);
  test::ChildCommand command;
  command.argv = {VXQ_CLI_PATH, "--monitor", "autopilot"};
  command.cwd = env.Dir();
  command.env = {"VXQNEWS_HOME=" + env.Dir(), "LC_ALL=C.UTF-8"};
  command.outPath = env.Path("out.txt");
  test::ChildProcess run(command);
  for (int i = 0; i < 100 && env.Read("out.txt").find("L 1-21") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the flood is on
  ::kill(run.Pid(), SIGTERM);
  EXPECT_EQ(run.WaitExit(std::chrono::seconds(10)), 1);
  EXPECT_NE(env.Read("out.txt").find("vxq autopilot: stopped: SIGTERM received"), std::string::npos)
      << env.Read("out.txt");
  run.Stop();
  peerProgram.Finish();
}

}  // namespace
}  // namespace vxq

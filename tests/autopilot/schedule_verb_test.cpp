// vxq schedule --run as a systemd unit runs it, on a clock 30 times as fast (a minute in two
// seconds): the starts it makes, and a clean end on SIGTERM, also in the middle of a run.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "autopilot/connect_script.h"
#include "store/store_text.h"
#include "support/child_process.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using namespace std::chrono_literals;
using test::ProgramRun;
using test::Vxq;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every line carries its local date and time.
void ExpectEveryLineDated(const std::string& out) {
  const std::regex dated(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d .*)");
  for (const std::string& line : SplitLines(out))
    EXPECT_TRUE(std::regex_match(line, dated)) << line;
}

class ScheduleVerb : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* set :
         {"Config MyCall JA1ABC", "Config Mode AUTO", "Config Link RS232C", "Timer Enable ON",
          "Timer Mode 1", "Timer IntervalMinutes 1", "AutoPilot ToFieldColum 19",
          "AutoPilot AtbbsColum 26", "AutoPilot CallColum 33", "AutoPilot TitleColum 50",
          "AutoPilot ListCommand 1"})
      ASSERT_EQ(Vxq(env, std::string("set ") + set).status, 0);
  }
  std::unique_ptr<test::ChildProcess> Start(const std::string& options = "") {
    test::ChildCommand c;
    c.argv = {VXQ_CLI_PATH};
    if (!options.empty()) c.argv.push_back(options);
    c.argv.insert(c.argv.end(), {"schedule", "--run"});
    c.cwd = env.Dir();
    c.env = {"VXQNEWS_HOME=" + env.Dir(), "VXQ_CLOCK_SCALE=30", "LC_ALL=C.UTF-8"};
    c.outPath = env.Path("out.txt");
    return std::make_unique<test::ChildProcess>(c);
  }
  // Waits (real time, at most 30 s) until the output holds `what` `times` times.
  bool WaitForOutput(const std::string& what, size_t times = 1) {
    for (int i = 0; i < 300; ++i) {
      if (Count(env.Read("out.txt"), what) >= times) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  test::TestEnv env;
};

TEST_F(ScheduleVerb, StartsARunEveryIntervalAndStopsOnSigterm) {
  ProgramRun shown = Vxq(env, "schedule");
  EXPECT_EQ(shown.out, "schedule on\nevery 1 minute\n");
  // No connect script: each start says so, as a start from the window would.
  auto child = Start();
  ASSERT_TRUE(WaitForOutput("scheduled AutoPilot run", 3)) << env.Read("out.txt");
  // It is the store's writer for as long as it runs.
  EXPECT_EQ(Vxq(env, "compact").status, 75);
  ::kill(child->Pid(), SIGTERM);
  EXPECT_EQ(child->WaitExit(10s), 0);
  const std::string out = env.Read("out.txt");
  EXPECT_GE(Count(out, "ＲＢＢＳへのコネクト方法が指定されていません。"), 3u) << out;
  EXPECT_NE(out.find(" stopped\n"), std::string::npos) << out;
  ExpectEveryLineDated(out);
}

TEST_F(ScheduleVerb, OutputToAFileComesLineByLine) {
  // As under systemd: standard output is a file, and nothing else happens for minutes.
  ASSERT_EQ(Vxq(env, "set Timer Enable OFF").status, 0);
  auto child = Start();
  EXPECT_TRUE(WaitForOutput("schedule off\n")) << "held back in a buffer";
  ::kill(child->Pid(), SIGTERM);
  EXPECT_EQ(child->WaitExit(10s), 0);
  ExpectEveryLineDated(env.Read("out.txt"));
}

TEST_F(ScheduleVerb, SigtermInTheMiddleOfARunAbortsItAndKeepsTheStore) {
  ASSERT_EQ(Vxq(env, "set Config RcvTimeOut 30").status, 0);  // a minute of real time
  env.Write(kConnectScriptName, "S\r\nJA1ABC\r\n");
  env.Write("text.txt", "Weekly net.\r\n");
  ASSERT_EQ(Vxq(env, "post --bulletin --to ALL --at WW --title Net --no-signature '" +
                         env.Path("text.txt") + "'")
                .status,
            0);
  // The BBS takes the upload, then never answers the list command.
  std::string peer =
      "any\nany\nany\nexpect JA1ABC\nsend [FBB-7.0.11-AB1FHMRX$]\n"
      "send (1) JA1BBS BBS>\nexpect SB ALL @ WW $1_JA1ABC\nsend Enter the title\n"
      "expect Net\nsend Enter the text\n";
  for (const std::string& line : SplitLines(env.Read("1"))) peer += "expect " + line + "\n";
  peer += "expect /EX\nsend Mid: 9_JA1BBS\nsend (1) JA1BBS BBS>\nexpect L 1-21\n";
  env.Write("bbs.peer", peer);
  test::PeerProgram peerProgram = test::StartPeer(env, "--limit 60", "bbs.peer");
  ASSERT_FALSE(peerProgram.device.empty());
  ASSERT_EQ(Vxq(env, "set Config Device " + peerProgram.device).status, 0);

  auto child = Start("--monitor");
  ASSERT_TRUE(WaitForOutput("L 1-21")) << env.Read("out.txt");
  const auto sent = std::chrono::steady_clock::now();
  ::kill(child->Pid(), SIGTERM);
  EXPECT_EQ(child->WaitExit(20s), 0) << env.Read("out.txt");
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 10s) << "long before the receive time-out";
  const std::string out = env.Read("out.txt");
  // The signal is named as such, not taken for the abort button.
  EXPECT_NE(out.find("AutoPilot run failed: 通信中断: SIGTERM を受けて停止しました"),
            std::string::npos)
      << out;
  ExpectEveryLineDated(out);
  // The upload's "F" reached the index through the compaction after the run.
  EXPECT_NE(env.Read("FILE.IDX").find("\tBF\t"), std::string::npos) << env.Read("FILE.IDX");
  peerProgram.Finish();
}

// Timer values edited by hand that the timer dialog would refuse: not taken, and the log says
// which and what is used instead.
TEST(ScheduleHandEdited, OutOfRangeValuesAreRefusedWithALogLine) {
  const struct {
    const char* timer;
    const char* shown;
  } kCases[] = {
      {"Mode=0\r\nStartHour=3\r\nEndHour=5\r\nMinutes=75", "03:00\n04:00\n"},
      {"Mode=1\r\nIntervalMinutes=-10", "every 60 minutes\n"},
      {"Mode=1\r\nIntervalMinutes=0", "every 60 minutes\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.timer);
    test::TestEnv env;
    env.Write("VXQNEWS.INI", std::string("[Timer]\r\nEnable=ON\r\n") + c.timer + "\r\n");
    const ProgramRun shown = Vxq(env, "schedule");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find(c.shown), std::string::npos) << shown.out;
    const std::string bad = std::string(c.timer).substr(std::string(c.timer).rfind('\n') + 1);
    EXPECT_NE(env.Read("LOG.TXT").find("LoadSettings>[Timer] " + bad + ":"), std::string::npos)
        << env.Read("LOG.TXT");
  }
}

}  // namespace
}  // namespace vxq

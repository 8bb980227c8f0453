// vxq terminal driven through a pipe, as a script on a station without a desktop drives it:
// against the vxq_peer program on a pseudo-terminal, in real time (a few seconds).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "autopilot/connect_script.h"
#include "support/child_process.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using test::ProgramRun;
using test::Vxq;

TEST(TerminalVerb, PipedLinesGoOutAfterTheConnectAndTheAnswersComeBack) {
  test::TestEnv env;
  test::PeerProgram peer = test::StartPeerAsDevice(
      env,
      "wake\nsend Callsign :\nexpect JA1ABC\nsend (1) JA1BBS BBS>\nexpect L\n"
      "send 101 B     421 ALL   @WW     JA1DEF 20-Dec 10:26 Net tonight\n"
      "send (1) JA1BBS BBS>\nexpect B\nsend 73 de JA1BBS\ndelay 500\ndrop\n");
  ASSERT_FALSE(peer.device.empty());
  ASSERT_EQ(Vxq(env, "connect-script R Callsign S JA1ABC").status, 0);

  const std::string cmd = "printf 'L\\rB\\r' | VXQNEWS_HOME='" + env.Dir() +
                          "' LC_ALL=C.UTF-8 '" VXQ_CLI_PATH "' terminal --connect 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  ProgramRun run = test::Finish(p);
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char* shown :
       {"Callsign :", "コネクト成功", "L\r\n", "101 B     421 ALL", "73 de JA1BBS"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  ProgramRun peerRun = peer.Finish();
  EXPECT_EQ(peerRun.status, 0) << env.Read("peer.err");
}

// A far end that never stops sending (a monitor left on, a modem spewing noise): the quit key
// and SIGTERM are still heard, and the terminal ends cleanly with the disconnect command sent.
TEST(TerminalVerb, QuitKeyAndSigtermAreHeardWhileTheFarEndFloods) {
  const struct {
    const char* peer;
    const char* flood;
    bool quitKey;  // otherwise SIGTERM
  } kCases[] = {
      {"--tcp", "flood 100000000000", true},
      {"--tcp", "flood 100000000000 binary", false},
      {"", "flood 100000000000 binary", true},
      {"--agw", "flood 100000000000", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.peer) + " " + c.flood + (c.quitKey ? ", quit key" : ", SIGTERM"));
    test::TestEnv env;
    test::PeerProgram peer = test::StartPeerAsDevice(env, std::string(c.flood) + "\n",
                                                     std::string(c.peer) + " --limit 60");
    ASSERT_FALSE(peer.device.empty());
    // Behind a soundcard modem the station floods once it is connected.
    const bool agw = std::string(c.peer) == "--agw";
    if (agw) {
      ASSERT_EQ(Vxq(env, "set Config Link TNC").status, 0);
      ASSERT_EQ(Vxq(env, "connect-script S \"C JA1BBS\" R CONNECTED").status, 0);
    }
    const std::string keys = env.Path("keys");
    ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
    // Held open for writing first, so that the terminal's open of its input does not wait.
    const int typing = ::open(keys.c_str(), O_RDWR);
    ASSERT_GE(typing, 0);
    test::ChildCommand command;
    command.argv = {VXQ_CLI_PATH, "terminal"};
    if (agw) command.argv.push_back("--connect");
    command.cwd = env.Dir();
    command.env = {"VXQNEWS_HOME=" + env.Dir(), "LC_ALL=C.UTF-8"};
    command.stdinPath = keys;
    test::ChildProcess terminal(command);
    std::this_thread::sleep_for(std::chrono::seconds(agw ? 3 : 1));  // the flood is on
    ASSERT_TRUE(terminal.Running());
    if (c.quitKey) {
      ASSERT_EQ(::write(typing, "\x1dq\n", 3), 3);
    } else {
      ::kill(terminal.Pid(), SIGTERM);
    }
    EXPECT_EQ(terminal.WaitExit(std::chrono::seconds(10)), 0);
    ::close(typing);
    terminal.Stop();
    peer.Finish();
    // The disconnect command went out first (behind the modem it goes to the modem).
    if (!agw)
      EXPECT_NE(env.Read("peer.err").find("*** DISCONNECTED"), std::string::npos)
          << env.Read("peer.err");
  }
}

TEST(TerminalVerb, RefusesOtherArguments) {
  test::TestEnv env;
  EXPECT_EQ(Vxq(env, "terminal --now").status, 2);
}

}  // namespace
}  // namespace vxq

// vxq terminal driven through a pipe, as a script on a station without a desktop drives it:
// against the vxq_peer program on a pseudo-terminal, in real time (a few seconds).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "autopilot/connect_script.h"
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

TEST(TerminalVerb, RefusesOtherArguments) {
  test::TestEnv env;
  EXPECT_EQ(Vxq(env, "terminal --now").status, 2);
}

}  // namespace
}  // namespace vxq

// vxq connect-test and vxq connect-script as a user runs them on a new station: against the
// vxq_peer program on a pseudo-terminal, in real time (about a second).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "autopilot/connect_script.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using test::ProgramRun;
using test::Vxq;

TEST(ConnectVerbs, ConnectTestRunsTheScriptThroughTheTnc) {
  test::TestEnv env;
  env.Write("bbs.peer", "send [FBB-7.0.11-AB1FHMRX$]\n");
  // The peer has to start first, because the name of its pseudo-terminal is known only once it
  // runs. The settings below then point vxq at it.
  test::PeerProgram peer = test::StartPeer(env, "--tnc --bbs JA1BBS --limit 30", "bbs.peer");
  ASSERT_TRUE(peer.pipe);
  ASSERT_FALSE(peer.device.empty());
  const std::string dev = peer.device;

  ASSERT_EQ(Vxq(env, "set Config MyCall JA1ABC").status, 0);
  ASSERT_EQ(Vxq(env, "set Config Link TNC").status, 0);
  ASSERT_EQ(Vxq(env, "set Config Device " + dev).status, 0);
  // The arguments are pairs of kind and text. The inner quotes keep "C JA1BBS" together as one
  // argument.
  ASSERT_EQ(Vxq(env, "connect-script S 'C JA1BBS' R CONNECTED").status, 0);
  EXPECT_EQ(env.Read(kConnectScriptName), "S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n");
  // Without arguments the verb prints the stored script, one step a line with LF ends, and leaves
  // the file as it is.
  EXPECT_EQ(Vxq(env, "connect-script").out, "S C JA1BBS\nR CONNECTED\n");

  ProgramRun run = Vxq(env, "connect-test");
  EXPECT_EQ(run.status, 0) << run.out;
  // The program's output is compared with plain literals, not ToSjis ones as in the tests that
  // read the panel directly. Each text is only looked for, so their order is not checked.
  for (const char* shown : {"[info] ＴＮＣ設定\n", "[info] [送信中] C JA1BBS\n",
                            "*** CONNECTED to JA1BBS", "[info] コネクト成功\n"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;

  ProgramRun peerRun = peer.Finish();
  EXPECT_EQ(peerRun.status, 0) << env.Read("peer.err");
  // The backslashes are doubled because peer.err shows control bytes as text: a CR as \x0D, and
  // the three \x03 bytes sent before the "D".
  EXPECT_NE(env.Read("peer.err").find("C JA1BBS\\x0D\\x03\\x03\\x03D\\x0D"), std::string::npos)
      << "the client disconnects with D: " << env.Read("peer.err");
}

TEST(ConnectVerbs, ConnectTestThroughASoundcardModem) {
  test::TestEnv env;
  env.Write("bbs.peer", "send [FBB-7.0.11-AB1FHMRX$]\n");
  test::PeerProgram peer = test::StartPeer(env, "--agw --limit 30", "bbs.peer");
  ASSERT_TRUE(peer.pipe);
  // rfind with position 0 can match only at the start, so this tests the prefix. The port number
  // after it is left open.
  ASSERT_EQ(peer.device.rfind("agw:127.0.0.1:", 0), 0u) << peer.device;
  ASSERT_EQ(Vxq(env, "set Config MyCall JA1ABC").status, 0);
  // Link is not set in this test: the "agw:" at the start of the device name is what selects the
  // modem.
  ASSERT_EQ(Vxq(env, "set Config Device " + peer.device).status, 0);
  ASSERT_EQ(Vxq(env, "connect-script S 'C JA1BBS' R CONNECTED").status, 0);

  ProgramRun run = Vxq(env, "connect-test");
  EXPECT_EQ(run.status, 0) << run.out;
  // The registration, the TNC's link state, the connect, and the disconnect.
  for (const std::string& shown :
       {"AGW " + peer.device + " Port1 first soundcard mono: JA1ABC",
        std::string("Link state is: DISCONNECTED"), std::string("*** CONNECTED to JA1BBS"),
        std::string("[info] コネクト成功\n")})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  EXPECT_EQ(peer.Finish().status, 0) << env.Read("peer.err");
}

TEST(ConnectVerbs, ConnectTestTellsAGoodLoginFromAWrongPassword) {
  // FBB's answers to a right and to a wrong password, on a direct line.
  struct {
    const char* password;
    const char* answer;
    int status;
    const char* shown;
  } cases[] = {
      {"abc123", "send Logon Ok. Type NP to change password.\nsend [FBB-7.0.11-AB1FHMRX$]\n", 0,
       "logged in; the BBS said: [FBB-7.0.11-AB1FHMRX$]"},
      {"wrong", "send Password error !\nraw Password : \n", 1,
       "vxq connect-test: after the login: the BBS refused the login: Password error !\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    test::TestEnv env;
    // The three "any" lines take the wake-up CRs of a direct line. The peer expects whichever
    // password the case sends, so its answer alone makes the difference between the cases. The
    // delay at the end keeps the line up while connect-test reads that answer.
    env.Write("bbs.peer", std::string("any\nany\nany\nraw Callsign : \nexpect JA1ABC\n"
                                      "raw Password : \nexpect ") +
                              c.password + "\n" + c.answer + "delay 3000\n");
    test::PeerProgram peer = test::StartPeer(env, "--limit 30", "bbs.peer");
    ASSERT_FALSE(peer.device.empty());
    // Language 1 selects the English interface, which the expected texts in the table rely on.
    for (const std::string& set :
         std::vector<std::string>{"Config MyCall JA1ABC", "Config Link RS232C", "Config Language 1",
                                  "Config Device " + peer.device})
      ASSERT_EQ(Vxq(env, "set " + set).status, 0);
    // The script ends by sending the password, so it completes in both cases. The verdict has to
    // come from what connect-test reads after the script.
    ASSERT_EQ(Vxq(env, std::string("connect-script R 'Callsign :' S JA1ABC R 'Password :' S ") +
                           c.password)
                  .status,
              0);
    ProgramRun run = Vxq(env, "connect-test");
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    peer.Finish();
  }
}

TEST(ConnectVerbs, ConnectTestFailsWhenTheLineCannotBeOpened) {
  test::TestEnv env;
  ASSERT_EQ(Vxq(env, "set Config Device /dev/vxq-no-such-tty").status, 0);
  ProgramRun run = Vxq(env, "connect-test");
  EXPECT_EQ(run.status, 1);
  // The search text stops at the bracket, so the system's own wording of the reason is not
  // checked.
  EXPECT_NE(run.out.find("No port COM:1: /dev/vxq-no-such-tty ("), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[info] 通信回線オープン失敗"), std::string::npos) << run.out;
}

TEST(ConnectVerbs, ConnectScriptRefusesOtherKinds) {
  test::TestEnv env;
  // The verb is stricter than the parser, which takes any kind but R as a send step. Status 2
  // marks wrong arguments, as against 1 for a run that failed, and no script file may be left
  // behind.
  EXPECT_EQ(Vxq(env, "connect-script X 'C JA1BBS'").status, 2);
  EXPECT_EQ(Vxq(env, "connect-script S").status, 2);
  EXPECT_FALSE(env.Exists(kConnectScriptName));
}

}  // namespace
}  // namespace vxq

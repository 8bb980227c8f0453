// A KISS TNC as the line: the KISS parameters at the open, the connect script through our own
// AX.25, the monitor's frame lines, the good-bye acknowledged before the DISC, and the far
// end's disconnect in the middle of a message. The TNC is a pseudo-terminal, the far station
// the scripted AX.25 peer.
#include "link/kiss_port.h"

#include <gtest/gtest.h>

#include "autopilot/connect.h"
#include "autopilot/connect_script.h"
#include "config/settings.h"
#include "core/monitor.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/line.h"
#include "support/line_fixture.h"

namespace vxq {
namespace {

using namespace test;

class KissPortTest : public ::testing::Test {
 protected:
  KissPortTest() {
    AppSettings().MyCall = "JA1ABC";
    AppSettings().Link = "RS232C";  // a KISS TNC is a TNC whatever `Link` says
    AppSettings().RcvTimeOut = 3;
    AppSettings().SendTimeOut = 1;
    f.env.Write(kConnectScriptName, "S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n");
  }
  std::string Log() const { return f.env.Read("LOG.TXT"); }
  LineFixture f;
};

TEST_F(KissPortTest, TheConnectScriptRunsOverOurAx25AndTheGoodbyeIsAcknowledgedFirst) {
  AppSettings().TxDelay = 40;
  AppSettings().FullDup = 1;
  ScriptedPeer& peer = f.PeerOnKiss({Send("[FBB-7.0.11-AB1FHMRX$]"), Expect("B")});
  ASSERT_EQ(Connect(*f.line), 0);
  // The parameters went first, in the TNC's units, on KISS port 0.
  const auto& params = f.kiss->parameters;
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(params[0].command, kKissTxDelay);
  EXPECT_EQ(params[0].data, std::string(1, 40));
  EXPECT_EQ(params[1].data, std::string(1, 63));  // PERSIST of a TNC-2
  EXPECT_EQ(params[4].command, kKissFullDuplex);
  EXPECT_EQ(params[4].data, std::string(1, 1));
  // The TNC dialogue of a run worked on our face of it, and the call went out as SABM.
  EXPECT_NE(Log().find("Link state is: DISCONNECTED\r\n"), std::string::npos) << Log();
  ASSERT_FALSE(f.kiss->station.heard.empty());
  EXPECT_EQ(MonitorLine(f.kiss->station.heard.at(1)), "JA1ABC>JA1BBS: <SABM C P>");
  EXPECT_NE(Monitor().Text().find("< JA1ABC>JA1BBS: <SABM C P>"), std::string::npos);
  EXPECT_NE(Monitor().Text().find("> JA1BBS>JA1ABC: <UA R F>"), std::string::npos);
  EXPECT_EQ(f.line->WaitStr("FBB", 3), "[FBB-7.0.11-AB1FHMRX$]\r\n");

  f.line->SendStr("B", 0, true);
  Disconnect(*f.line);
  EXPECT_EQ(f.kiss->station.received, "B\r");
  const auto& heard = f.kiss->station.heard;
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.back().type, Ax25Type::DISC);
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
}

TEST_F(KissPortTest, TheFarEndsDisconnectDeliversWhatCameBeforeAndEndsTheWait) {
  ScriptedPeer& peer = f.PeerOnKiss({Send("Text of 101."), Send("Second line."), HangUp()});
  ASSERT_EQ(Connect(*f.line), 0);
  EXPECT_EQ(f.line->RcvLine(3, true), "Text of 101.\r\n");
  EXPECT_EQ(f.line->RcvLine(3, true), "Second line.\r\n");
  const long before = f.Elapsed();
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_LT(f.Elapsed() - before, 1000);
  EXPECT_NE(Log().find(ToSjis("回線切断") + " (DISCONNECTED From Station JA1BBS)"),
            std::string::npos)
      << Log();
  EXPECT_TRUE(peer.Done()) << peer.Report();
}

TEST_F(KissPortTest, ARefusedCallFailsTheConnectWithBusy) {
  f.PeerOnKiss({});
  f.kiss->station.refuse = true;
  EXPECT_EQ(Connect(*f.line), -1);
  EXPECT_NE(Log().find(ToSjis("回線切断") + " (DISCONNECTED BUSY With JA1BBS)"), std::string::npos)
      << Log();
}

}  // namespace
}  // namespace vxq

// The soundcard-modem link: the AGW protocol against a scripted modem, the TNC-2 dialogue the
// runs hold with it, and the ends of a connection where data used to be lost.
#include "link/agw_port.h"

#include <gtest/gtest.h>

#include <algorithm>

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

constexpr long kMinuteMs = 60000;

class AgwPortTest : public ::testing::Test {
 protected:
  AgwPortTest() {
    AppSettings().MyCall = "JA1ABC";
    AppSettings().Link = "TNC";
    AppSettings().RcvTimeOut = 3;
    AppSettings().SendTimeOut = 1;
  }
  // A modem whose station plays `script`, and the line opened on it.
  ScriptedPeer& Open(PeerScript script, AgwModemOptions options = {}) {
    ScriptedPeer& peer = f.PeerOnAgw(std::move(script), std::move(options));
    EXPECT_EQ(f.line->ComOpen(), 0);
    return peer;
  }
  // Everything the emulated TNC answers until it has been quiet for a second.
  std::string Answer() {
    std::string text;
    while (f.line->InputWithin(Millis(1000))) {
      const std::string piece = f.line->RcvStr(1, false);
      if (HasTimeOutMark(piece)) break;
      text += piece;
    }
    return text;
  }
  // Connects to JA1BBS by hand, as Connect and a connect script do.
  void ConnectBbs() {
    f.line->SendStr("ECHO OFF", 1, false);
    f.line->SendStr("C JA1BBS", 1, false);
    ASSERT_NE(f.line->WaitStr("CONNECTED", 1).find("*** CONNECTED to JA1BBS\r\n"),
              std::string::npos);
  }
  std::vector<AgwClientFrame> FramesOf(char kind) const {
    std::vector<AgwClientFrame> out;
    for (const AgwClientFrame& fr : f.modem->Frames())
      if (fr.kind == kind) out.push_back(fr);
    return out;
  }
  // Index of the client's first frame of `kind`, or -1.
  int FirstFrame(char kind) const {
    const auto& all = f.modem->Frames();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].kind == kind) return static_cast<int>(i);
    return -1;
  }
  std::string Log() const { return f.env.Read("LOG.TXT"); }
  // Whether the log says the line went down for `why` (engine bytes).
  bool LoggedDrop(const std::string& why) const {
    return Log().find(ToSjis("回線切断") + " (" + why + ")") != std::string::npos;
  }
  // ... for the modem's words `why` after its address.
  bool LoggedModemDrop(const char* why) const {
    return LoggedDrop(f.modem->Device() + ": " + ToSjis(why));
  }
  LineFixture f;
};

TEST_F(AgwPortTest, OpenRegistersTheCallAndTheTncAnswersCommands) {
  Open({});
  ASSERT_GE(f.modem->Frames().size(), 2u);
  EXPECT_EQ(FramesOf('X').at(0).from, "JA1ABC");
  EXPECT_NE(
      Monitor().Text().find("AGW " + f.modem->Device() + " Port1 first soundcard mono: JA1ABC"),
      std::string::npos)
      << Monitor().Text();
  f.line->FlushReceive();
  // What a terminal user or a connect script sees of the TNC: each answer and the prompt.
  const struct {
    const char* command;
    const char* answer;
  } kCases[] = {
      {"ECHO OFF", "ECHO     was ON\r\ncmd:"},
      {"AUTOLF OFF", "AUTOLF   was ON\r\ncmd:"},
      {"c", "Link state is: DISCONNECTED\rcmd:"},
      {"PACLEN 300", "?range\rcmd:"},
      {"PACLEN", "PACLEN   128\rcmd:"},
      {"MONITOR ON", "?EH\rcmd:"},
      {"C NOT_A_CALL", "?bad callsign NOT_A_CALL\rcmd:"},
      {"D", "*** not connected\rcmd:"},
  };
  for (const auto& c : kCases) {
    // The first command is echoed (ECHO is on at power-up), as a TNC-2 does.
    f.line->SendStr(c.command, 1, false);
    std::string got = Answer();
    if (std::string(c.command) == "ECHO OFF") {
      ASSERT_EQ(got.rfind("ECHO OFF\r\n", 0), 0u) << got;
      got.erase(0, 10);
    }
    for (size_t at; (at = got.find("\r\n")) != std::string::npos;) got.replace(at, 2, "\r");
    std::string want = c.answer;
    for (size_t at; (at = want.find("\r\n")) != std::string::npos;) want.replace(at, 2, "\r");
    EXPECT_EQ(got, want) << c.command;
  }
  EXPECT_TRUE(FramesOf('C').empty()) << "a bad call never reaches the radio";
}

TEST_F(AgwPortTest, ConnectScriptConnectsThroughTheModemAndDisconnectsWhenAllIsAcknowledged) {
  f.env.Write(kConnectScriptName, "S\r\nC JA1BBS V JA1DG1,JA1DG2\r\nR\r\nCONNECTED\r\n");
  ScriptedPeer& peer = f.PeerOnAgw({Send("[FBB-7.0.11-AB1FHMRX$]"), Expect("B")});
  ASSERT_EQ(Connect(*f.line), 0);
  // "c" was answered with the link state, the connect went out via the digipeaters.
  EXPECT_NE(Log().find("Link state is: DISCONNECTED\r\n"), std::string::npos) << Log();
  const std::vector<AgwClientFrame> via = FramesOf('v');
  ASSERT_EQ(via.size(), 1u);
  EXPECT_EQ(via[0].to, "JA1BBS");
  EXPECT_EQ(via[0].data, std::string("\x02JA1DG1\0\0\0\0JA1DG2\0\0\0\0", 21));
  EXPECT_EQ(f.line->WaitStr("FBB", 3), "[FBB-7.0.11-AB1FHMRX$]\r\n");

  f.line->SendStr("B", 0, true);
  const long before = f.Elapsed();
  Disconnect(*f.line);
  // The good-bye was acknowledged before the 'd' went out, so the BBS got it.
  EXPECT_EQ(f.modem->Lost(), "");
  EXPECT_EQ(f.modem->Delivered(), "B\r");
  EXPECT_GT(FirstFrame('d'), FirstFrame('Y'));
  EXPECT_GE(f.Elapsed() - before, 1500) << "waited for the acknowledgement";
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
}

TEST_F(AgwPortTest, LongLinesGoOutInFramesOfTheFrameLength) {
  AppSettings().PacLen = 100;
  const std::string line(250, 'x');
  ScriptedPeer& peer = Open({Expect(line), Expect("short")});
  ConnectBbs();
  f.line->SendStr(line, 0, false);
  f.line->SendStr("short", 0, false);
  f.line->InputWithin(Millis(10000));  // the station has it all after its acknowledgements
  std::vector<size_t> sizes;
  for (const AgwClientFrame& fr : FramesOf('D')) sizes.push_back(fr.data.size());
  // 250 bytes and CR: 100, 100, 51; then the short line whole.
  EXPECT_EQ(sizes, (std::vector<size_t>{100, 100, 51, 6}));
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
}

TEST_F(AgwPortTest, TextWithoutALineEndGoesOutAfterAPause) {
  // A BBS behind a gateway types its prompt without a line end ("Callsign : ").
  Open({});
  ConnectBbs();
  for (char c : std::string("Callsign : "))
    f.line->Port()->WriteByte(static_cast<unsigned char>(c));
  f.line->InputWithin(Millis(5000));
  EXPECT_EQ(f.modem->Delivered(), "Callsign : ");
}

TEST_F(AgwPortTest, ASenderIsHeldWhileTheModemHoldsEnough) {
  AgwModemOptions slow;
  slow.ackMs = 5000;
  Open({}, slow);
  ConnectBbs();
  const long start = f.Elapsed();
  for (int i = 0; i < 12; ++i) f.line->SendStr("line " + std::to_string(i), 0, false);
  // 12 one-frame lines with room for 8: the last four waited for acknowledgements.
  EXPECT_GE(f.Elapsed() - start, 4 * 5000 - 1000);
  EXPECT_TRUE(AppState().ComActive);
  Disconnect(*f.line);
  EXPECT_EQ(f.modem->Lost(), "");
  EXPECT_EQ(f.modem->Delivered().size(), 10 * 7u + 2 * 8u);
}

TEST_F(AgwPortTest, ALateAnswerToYDoesNotCountWhatWasSentAfterTheQuestion) {
  // The modem answers 'Y' two seconds late, with the count of when it was asked. "first" is
  // on the air until 5 s; the question of 6 s finds nothing outstanding, "second" goes out
  // at 6.5 s, and the answer 0 arrives at 8 s while "second" waits for its acknowledgement
  // until 11.5 s. Taking that 0 for the present state would disconnect and lose "second".
  AgwModemOptions late;
  late.ackMs = 5000;
  late.answerDelayMs = 2000;
  Open({}, late);
  ConnectBbs();
  const long start = f.Elapsed();
  f.line->SendStr("first", 0, false);
  f.line->InputWithin(Millis(6500 - (f.Elapsed() - start)));
  f.line->SendStr("second", 0, false);
  Disconnect(*f.line);
  EXPECT_EQ(f.modem->Lost(), "");
  EXPECT_EQ(f.modem->Delivered(), "first\rsecond\r");
}

TEST_F(AgwPortTest, DisconnectWaitsAtMostTheSendTimeOut) {
  AgwModemOptions stuck;
  stuck.ackMs = 10 * kMinuteMs;  // the channel has faded: nothing is acknowledged
  Open({}, stuck);
  ConnectBbs();
  f.line->SendStr("B", 0, true);
  const long before = f.Elapsed();
  Disconnect(*f.line);
  EXPECT_LE(f.Elapsed() - before, kMinuteMs + 1000);
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_NE(Monitor().Text().find(ToSjis("送信タイムアウト")), std::string::npos);
  f.modem->Step();
  EXPECT_GE(FirstFrame('d'), 0) << "the radio connection is ended anyway";
}

TEST_F(AgwPortTest, RetryOutEndsTheConnectWaitAtOnce) {
  f.env.Write(kConnectScriptName, "S\r\nC JA1ZZZ\r\nR\r\nCONNECTED\r\n");
  f.PeerOnAgw({});
  EXPECT_EQ(Connect(*f.line), -1);
  // The modem gives up after 49 s; the receive time-out (3 min) is not waited out, and
  // "*** DISCONNECTED" is not taken for "CONNECTED".
  EXPECT_LT(f.Elapsed(), 60000);
  EXPECT_TRUE(LoggedDrop("DISCONNECTED RETRYOUT With JA1ZZZ")) << Log();
  EXPECT_EQ(Log().find("Recive>*** DISCONNECTED"), std::string::npos);
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(AgwPortTest, FarEndDisconnectDeliversWhatCameBeforeAndEndsTheWait) {
  ScriptedPeer& peer = Open({Send("Text of 101."), Send("Second line."), HangUp()});
  ConnectBbs();
  EXPECT_EQ(f.line->RcvLine(3, true), "Text of 101.\r\n");
  EXPECT_EQ(f.line->RcvLine(3, true), "Second line.\r\n");
  const long before = f.Elapsed();
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_LT(f.Elapsed() - before, 1000);
  EXPECT_TRUE(LoggedDrop("DISCONNECTED From Station JA1BBS")) << Log();
  EXPECT_TRUE(peer.Done()) << peer.Report();
}

TEST_F(AgwPortTest, TheModemClosingItsConnectionDropsTheLineNamingTheAddress) {
  Open({Send("(1) JA1BBS BBS>")});
  ConnectBbs();
  EXPECT_EQ(f.line->RcvLine(3, false), "(1) JA1BBS BBS>\r\n");
  f.modem->CloseModem();
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_TRUE(LoggedModemDrop("モデムが接続を切りました")) << Log();
}

TEST_F(AgwPortTest, AStationThatNeverPausesIsReadInBoundedPiecesAndNothingIsLost) {
  // The far end's lines arrive as fast as the socket takes them, in frames that end in the
  // middle of a line, then it hangs up. The port keeps little unread (the rest waits in the
  // socket, holding the sender back), gives every line once and in order, and drops the line
  // only after the last of them.
  constexpr long kLines = 150000;  // 2 MB
  Open({Flood(kLines * static_cast<long>(FloodLine(1).size())), HangUp()});
  ConnectBbs();
  long lines = 0;
  size_t mostUnread = 0;
  for (std::string got; (got = f.line->RcvLine(3, false)) != TimeOutMark;) {
    ASSERT_EQ(got, FloodLine(++lines));
    if (f.line->Port()) mostUnread = std::max(mostUnread, f.line->Port()->InQueue());
  }
  EXPECT_EQ(lines, kLines);
  EXPECT_LE(mostUnread, 128u * 1024) << "kept unread";
  EXPECT_TRUE(LoggedDrop("DISCONNECTED From Station JA1BBS")) << Log();
}

TEST_F(AgwPortTest, ADisconnectUnderAFloodEndsAtTheBoundNotAtTheSendTimeOut) {
  // The station floods and never stops; the modem's answers about our good-bye wait behind
  // the flood, which the port does not read past its bound. Waiting for them would take the
  // send time-out (once for "D", once more for the drain after it).
  AgwModemOptions slow;
  slow.ackMs = 5000;
  Open({Flood(100000000000)}, slow);
  ConnectBbs();
  f.line->SendStr("B", 0, true);
  const long before = f.Elapsed();
  Disconnect(*f.line);
  EXPECT_LT(f.Elapsed() - before, 10000) << "not the send time-out";
  EXPECT_EQ(f.line->boundReached, ToSjis("65536 バイトまで未読の受信がたまりました"));
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(AgwPortTest, OnlyTheConnectionsOwnFramesReachTheLine) {
  Open({Send("ours")});
  ConnectBbs();
  const struct {
    int port;
    const char* from;
    const char* to;
  } kOthers[] = {
      {0, "JA1BBS", "JA1XYZ"},  // the BBS to another station
      {0, "JA1XYZ", "JA1ABC"},  // another station to us
      {0, "JA1XYZ", "JA1BBS"},
      {1, "JA1BBS", "JA1ABC"},  // the BBS to us, on the other radio port
  };
  for (const auto& o : kOthers) f.modem->Inject(o.port, 'D', o.from, o.to, "not ours\r");
  f.modem->Inject(0, 'd', "JA1BBS", "JA1XYZ", "*** DISCONNECTED From Station JA1BBS\r");
  EXPECT_EQ(f.line->RcvLine(3, false), "ours\r\n");
  EXPECT_TRUE(f.line->InputWithin(Millis(5000)) == false && AppState().ComActive)
      << "another station's disconnect is not ours";
}

TEST_F(AgwPortTest, AFrameLongerThanAnyModemSendsDropsTheLine) {
  // A header announcing more data than any frame carries: the stream has lost its frame
  // boundaries, and what follows is not to be waited for or taken as text.
  Open({});
  ConnectBbs();
  f.modem->Inject(0, 'D', "JA1BBS", "JA1ABC", std::string(kAgwMaxData + 1, 'x'));
  f.modem->Inject(0, 'D', "JA1BBS", "JA1ABC", "after\r");
  EXPECT_EQ(f.line->RcvStr(3, false), TimeOutMark);
  EXPECT_TRUE(LoggedModemDrop("AGW の形式ではありません")) << Log();
}

TEST(AgwReaderTest, AStreamCutAnywhereGivesEveryFrameAndHoldsLittle) {
  std::string stream;
  for (int i = 0; i < 1000; ++i) {
    AgwFrame fr;
    fr.kind = 'D';
    fr.data = std::to_string(i) + std::string(190, '.');
    stream += EncodeAgwFrame(fr);
  }
  AgwReader reader;
  int next = 0;
  size_t mostHeld = 0;
  for (size_t at = 0; at < stream.size(); at += 4096) {
    reader.Feed(stream.data() + at, std::min<size_t>(4096, stream.size() - at));
    mostHeld = std::max(mostHeld, reader.Held());
    while (auto fr = reader.Next())
      ASSERT_EQ(fr->data.substr(0, fr->data.find('.')), std::to_string(next++));
  }
  EXPECT_EQ(next, 1000);
  EXPECT_LE(mostHeld, 4096u + 2 * 256) << "a piece and the frame it began in";
}

TEST(AgwOpenTest, FailuresNameTheAddressAndTheReason) {
  const struct {
    const char* why;
    AgwModemOptions options;
    bool running;
    const char* reason;
  } kCases[] = {
      {"no modem on the port", {}, false, "接続を拒否されました"},
      {"registration refused",
       {.refuseRegistration = true},
       true,
       "モデムが自局コールサインの登録を断りました: JA1ABC"},
      {"not an AGW server", {.silent = true}, true, "AGW サーバの応答がありません"},
  };
  for (const auto& c : kCases) {
    LineFixture g;
    AppSettings().MyCall = "JA1ABC";
    g.PeerOnAgw({}, c.options);
    const std::string device = AppSettings().Device;
    if (!c.running) g.modem->CloseModem();
    EXPECT_EQ(g.line->ComOpen(), -1) << c.why;
    ASSERT_EQ(g.env.ui.boxes.size(), 1u) << c.why;
    EXPECT_EQ(g.env.ui.boxes[0].text,
              ToSjis("接続できません ") + device + " (" + ToSjis(c.reason) + ")")
        << c.why;
    EXPECT_FALSE(AppState().ComActive);
  }
  LineFixture h;
  h.PeerOnAgw({});
  AppSettings().Device = h.modem->Device() + "/2";
  EXPECT_EQ(h.line->ComOpen(), -1);
  ASSERT_EQ(h.env.ui.boxes.size(), 1u);
  EXPECT_NE(h.env.ui.boxes[0].text.find(ToSjis("モデムに無線ポートがありません: 2 (1)")),
            std::string::npos);
}

}  // namespace
}  // namespace vxq

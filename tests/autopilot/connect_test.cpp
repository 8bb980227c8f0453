// Connect and Disconnect against the scripted TNC and BBS over a real pseudo-terminal.
#include "autopilot/connect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "autopilot/connect_script.h"
#include "config/settings.h"
#include "core/monitor.h"
#include "core/run_failure.h"
#include "core/sjis.h"
#include "core/state.h"
#include "link/line.h"
#include "support/fake_line.h"
#include "support/line_fixture.h"

namespace vxq {
namespace {

using namespace test;

constexpr long kMinuteMs = 60000;

// Each test writes a script, puts a scripted peer on the line with f, runs Connect or Disconnect
// on f.line, and then compares three records: the bytes the peer received, the Info panel texts
// and LOG.TXT. GoogleTest builds a new fixture for each test, so the panel history and the log
// don't carry over from one test to the next.
class ConnectTest : public ::testing::Test {
 protected:
  // The bytes go to the file as given, line ends included. A script is pairs of lines, a kind (S
  // or R) and then its text, so a test can also write a broken or cut-off file.
  void Script(const std::string& bytes) { f.env.Write(kConnectScriptName, bytes); }
  // Keeps the order in which the texts were shown, so an index into the result is a position in
  // the run: 0 is the opening of the line, and the steps follow.
  std::vector<std::string> InfoTexts() const {
    std::vector<std::string> texts;
    for (const auto& [panel, text] : f.env.ui.panelHistory)
      if (panel == Panel::Info) texts.push_back(text);
    return texts;
  }
  std::string Log() const { return f.env.Read("LOG.TXT"); }
  LineFixture f;
};

TEST_F(ConnectTest, TncIsPreparedThenTheScriptConnects) {
  AppSettings().Link = "TNC";
  Script("S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n");
  PeerOptions tnc;
  tnc.tnc = true;
  tnc.bbsCall = "JA1BBS";
  // The peer's script holds the BBS side only. With tnc set, the commands to the TNC are gathered
  // in TncCommands() and need no Expect here.
  ScriptedPeer& peer =
      f.PeerOnPty({Send("[FBB-7.0.11-AB1FHMRX$]"), Send("(1) JA1BBS BBS>"), Expect("B")}, tnc);

  EXPECT_EQ(Connect(*f.line), 0);
  EXPECT_TRUE(AppState().ComActive);
  EXPECT_TRUE(peer.Connected());
  // The first three commands come from the preparation of the TNC and the last from the script.
  // The lone "c" must go out before "C JA1BBS", because it asks for the link state.
  EXPECT_EQ(peer.TncCommands(),
            (std::vector<std::string>{"ECHO OFF", "AUTOLF OFF", "c", "C JA1BBS"}));
  EXPECT_EQ(InfoTexts(),
            (std::vector<std::string>{ToSjis("通信回線オープン"), ToSjis("ＴＮＣ設定"),
                                      ToSjis("[送信中] C JA1BBS"), ToSjis("[受信待ち] CONNECTED"),
                                      ToSjis("コネクト成功")}));
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the E
  // and C of "ECHO" would become part of the last \x03. The doubled CR is the one sent with the
  // command plus the log's own CR LF.
  EXPECT_NE(Log().find("SEND>\x03\x03\x03"
                       "ECHO OFF\r\r\n"),
            std::string::npos);
  EXPECT_NE(Log().find("Recive>*** CONNECTED to JA1BBS\r\n"), std::string::npos);

  // The run goes on over the same line.
  EXPECT_EQ(f.line->WaitStr(">", AppSettings().RcvTimeOut), "(1) JA1BBS BBS>\r\n");
  // Answers the Expect("B") that ends the peer's script. Without it peer.Done() below would be
  // false.
  f.line->SendStr("B", 0, true);

  Disconnect(*f.line);
  peer.Step();  // reads what the client sent before it closed
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_EQ(peer.TncCommands().back(), "D");
  EXPECT_FALSE(peer.Connected());
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
}

TEST_F(ConnectTest, DirectLineGetsThreeCrsThenTheScript) {
  AppSettings().Link = "RS232C";
  Script("S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n");
  PeerScript bbs = WakeLines();
  bbs.push_back(Expect("C JA1BBS"));
  // The answer is held back, so the receive step has to wait for it instead of finding it already
  // in the buffer.
  bbs.push_back(Delay(2000));
  bbs.push_back(Send("*** CONNECTED to JA1BBS"));
  ScriptedPeer& peer = f.PeerOnPty(bbs);

  EXPECT_EQ(Connect(*f.line), 0);
  EXPECT_EQ(peer.Raw(), "\r\r\rC JA1BBS\r");
  EXPECT_EQ(InfoTexts().back(), ToSjis("コネクト成功"));
  EXPECT_EQ(InfoTexts()[1], ToSjis("[送信中] C JA1BBS")) << "no TNC step on a direct line";

  Disconnect(*f.line);
  peer.Step();
  // A direct line has no TNC to send "D" to: the line gets the four NULs of TimeOutMark.
  EXPECT_EQ(peer.BbsLines().back(), std::string(4, '\0'));
  // The NULs are added as a std::string with a count. Written inside the literal they would end it
  // at the first one, and the search would match a bare "SEND>".
  EXPECT_NE(Log().find("SEND>" + std::string(4, '\0') + "\r\r\n"), std::string::npos);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
}

TEST_F(ConnectTest, EmptyStepEndsTheScript) {
  // The second R has an empty text line, which ends the script after one step. Were it skipped,
  // Connect would wait for NEVER, which the peer doesn't send, and return -1 instead of 0.
  Script("S\r\nC JA1BBS\r\nR\r\n\r\nR\r\nNEVER\r\n");
  PeerScript bbs = WakeLines();
  bbs.push_back(Expect("C JA1BBS"));
  ScriptedPeer& peer = f.PeerOnPty(bbs);
  EXPECT_EQ(Connect(*f.line), 0);
  EXPECT_EQ(f.Elapsed(), 0) << "nothing was waited for";
  peer.Step();
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
}

TEST_F(ConnectTest, ReceiveStepThatNeverComesDropsTheLink) {
  // A fake line is used here instead of a pseudo-terminal so that the test can read the state of
  // DTR after the link is dropped.
  FakeLineState line;
  Script("S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n");
  PeerScript bbs = WakeLines();
  bbs.push_back(Expect("C JA1BBS"));
  f.PeerOnFake(line, bbs);
  // The setting counts minutes, so the wait must end at 3 * 60000 = 180000 ms on the fixture's
  // clock.
  AppSettings().RcvTimeOut = 3;

  EXPECT_EQ(Connect(*f.line), -1);
  // At the receive time-out, not at twice it.
  EXPECT_EQ(f.Elapsed(), 3 * kMinuteMs);
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_FALSE(line.dtr) << "Disconnect lowers DTR";
  // The last text is still that of the step that was waiting: the failure adds no Info text of its
  // own.
  EXPECT_EQ(InfoTexts().back(), ToSjis("[受信待ち] CONNECTED"));
}

TEST_F(ConnectTest, HangUpDuringTheScriptEndsItAtOnce) {
  Script("S\r\nJA1ABC\r\nR\r\nLogon Ok\r\n");
  PeerScript bbs = WakeLines();
  bbs.push_back(Expect("JA1ABC"));
  // The line drops while the script still has "Logon Ok" to wait for. The elapsed time below one
  // minute shows that the hang-up ended the wait, not the receive time-out.
  bbs.push_back(Drop());
  f.PeerOnPty(bbs);
  EXPECT_EQ(Connect(*f.line), -1);
  EXPECT_LT(f.Elapsed(), kMinuteMs);
  EXPECT_NE(Log().find(ToSjis("回線切断")), std::string::npos);
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(ConnectTest, TncThatNeverReportsTheLinkStateClosesTheLine) {
  AppSettings().Link = "TNC";
  Script("S\r\nC JA1BBS\r\n");
  f.PeerOnPty({}, PeerOptions{});  // a direct peer that ignores the TNC commands
  EXPECT_EQ(Connect(*f.line), -1);
  EXPECT_FALSE(AppState().ComActive);
  // The TNC step is the last one shown, so the script's own "C JA1BBS" was not started.
  EXPECT_EQ(InfoTexts().back(), ToSjis("ＴＮＣ設定"));
}

// The line itself opens, since a peer is there, so the -1 comes from the script that was not
// written. Connect must then close what it opened.
TEST_F(ConnectTest, MissingScriptDropsTheLink) {
  f.PeerOnPty({});
  EXPECT_EQ(Connect(*f.line), -1);
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(ConnectTest, OpenFailureIsShownInThePanel) {
  AppSettings().Device = "/dev/vxq-no-such-tty";
  EXPECT_EQ(Connect(*f.line), -1);
  EXPECT_EQ(InfoTexts(),
            (std::vector<std::string>{ToSjis("通信回線オープン"), ToSjis("通信回線オープン失敗")}));
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text,
            "No port COM:1: /dev/vxq-no-such-tty (No such file or directory)");
  // The panel's step texts follow the English interface.
  AppState().LanguageEnglish = 1;
  // Cleared so that the comparison below covers the second Connect alone, with its two texts in
  // English.
  f.env.ui.panelHistory.clear();
  EXPECT_EQ(Connect(*f.line), -1);
  AppState().LanguageEnglish = 0;
  EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"Opening the line", "The line did not open"}));
}

TEST_F(ConnectTest, ScriptCutAfterAKindLineFails) {
  // The file ends after the kind line R, so the step has no text line at all. That is an error,
  // unlike an R followed by an empty line, which ends the script normally with 0.
  Script("S\r\nC JA1BBS\r\nR\r\n");
  PeerScript bbs = WakeLines();
  bbs.push_back(Expect("C JA1BBS"));
  f.PeerOnPty(bbs);
  EXPECT_EQ(Connect(*f.line), -1);
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_NE(f.env.Read("ERROR.LOG").find("Connect"), std::string::npos);
}

TEST_F(ConnectTest, DisconnectOnAClosedPortOnlyLogsTheForcedStop) {
  // With the port closed neither kind of link gets its usual farewell, "D" or the four NULs. The
  // exact comparison of the log below allows one line per call and nothing else.
  for (const char* link : {"TNC", "RS232C"}) {
    AppSettings().Link = link;
    Disconnect(*f.line);
    EXPECT_FALSE(AppState().ComActive);
  }
  EXPECT_EQ(Log(), ToSjis("強制終了") + "\r\n" + ToSjis("強制終了") + "\r\n");
}

TEST_F(ConnectTest, PasswordAfterAPasswordPromptIsMaskedButSentAsWritten) {
  Script("R\r\nCallsign\r\nS\r\nJA1ABC\r\nR\r\nPassword :\r\nS\r\nabc123\r\nR\r\nLogon Ok\r\n");
  PeerScript bbs = WakeLines();
  // SendRaw sends just these bytes, while Send adds CR LF. The prompts therefore spell out their
  // line end here.
  bbs.push_back(SendRaw("Callsign : \r\n"));
  bbs.push_back(Expect("JA1ABC"));
  bbs.push_back(SendRaw("Password : \r\n"));
  bbs.push_back(Expect("abc123"));
  bbs.push_back(Send("Logon Ok. Type NP to change password."));
  ScriptedPeer& peer = f.PeerOnPty(bbs);

  EXPECT_EQ(Connect(*f.line), 0);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  // The peer's Expect("abc123") has already shown that the real password went over the line. From
  // here on it must be absent from the log, the monitor and the panel. The mask has eight
  // asterisks for a password of six characters, so it doesn't give away the length.
  EXPECT_EQ(Log().find("abc123"), std::string::npos) << Log();
  EXPECT_NE(Log().find("SEND>********\r\r\n"), std::string::npos);
  EXPECT_NE(Log().find("SEND>JA1ABC\r\r\n"), std::string::npos) << "only the password";
  EXPECT_EQ(Monitor().Text().find("abc123"), std::string::npos);
  for (const std::string& t : InfoTexts()) EXPECT_EQ(t.find("abc123"), std::string::npos);
  // Index 4 is the password step: 0 opens the line, 1 waits for Callsign, 2 sends JA1ABC, 3 waits
  // for the password prompt.
  EXPECT_EQ(InfoTexts()[4], ToSjis("[送信中] ********"));
}

TEST_F(ConnectTest, TcpLinkReachesTheBbsDirectlyAndRefusesTelnetOptions) {
  AppSettings().Link = "TNC";  // no TNC commands go over TCP
  Script("R\r\nCallsign\r\nS\r\nJA1ABC\r\nR\r\nPassword\r\nS\r\nabc123\r\nR\r\nLogon Ok\r\n");
  // FBB's telnet greeting starts with IAC WONT ECHO; DO and WILL are asked of the client. It
  // comes the moment the BBS accepts, and no wake-up line goes out (each would be a login).
  PeerScript bbs{
      SendRaw("\xff\xfc\x01\xff\xfd\x18\xff\xfb\x03\r\nJA1BBS BBS. TELNET Access\r\n"
              "\r\nCallsign : ")};
  bbs.push_back(Expect("JA1ABC"));
  // No line end follows this prompt, so the receive step has to match a line that is still
  // incomplete.
  bbs.push_back(SendRaw("Password : "));
  bbs.push_back(Expect("abc123"));
  bbs.push_back(Send("Logon Ok. Type NP to change password."));
  ScriptedPeer& peer = f.PeerOnTcp(bbs);

  EXPECT_EQ(Connect(*f.line), 0);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  // The cast is unchecked and holds only because this peer came from PeerOnTcp.
  auto& tcp = static_cast<TcpTransport&>(peer.Transport());
  // DO TERMINAL-TYPE gets WONT, WILL SUPPRESS-GO-AHEAD gets DONT, WONT ECHO nothing.
  EXPECT_EQ(tcp.TelnetReceived(), "\xff\xfc\x18\xff\xfe\x03");
  EXPECT_EQ(Monitor().Text().find('\xff'), std::string::npos) << "options never reach the line";

  Disconnect(*f.line);
  peer.Step();
  // Link is "TNC" in this test, yet the line gets the four NULs and not "D": over TCP the
  // disconnect is that of a direct line.
  EXPECT_EQ(peer.BbsLines().back(), std::string(4, '\0'));
}

TEST_F(ConnectTest, TcpLinkClosedByTheBbsEndsTheWaitAtOnce) {
  ScriptedPeer& peer = f.PeerOnTcp({Send("Bye"), Drop()});
  ASSERT_EQ(f.line->ComOpen(), 0);
  EXPECT_EQ(f.line->RcvStr(3, true), "Bye\r\n") << "TCP delivers what came before the close";
  // A closed line gives the same mark as a time-out. The elapsed time and IsHungUp() below tell
  // the two apart.
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_LT(f.Elapsed(), 1000);
  EXPECT_TRUE(peer.Transport().IsHungUp());
  EXPECT_NE(Log().find(ToSjis("回線切断") + " (EOF)"), std::string::npos);
}

TEST_F(ConnectTest, ABbsThatGreetsTheInstantItAcceptsIsHeardEveryTime) {
  // The banner is on its way before the client has read a byte: nothing of it may be thrown
  // away, in any of many runs.
  Script("R\r\nCallsign :\r\nS\r\nJA1ABC\r\nR\r\nPassword :\r\nS\r\nabc123\r\n");
  AppSettings().RcvTimeOut = 1;
  int failed = 0;
  for (int run = 0; run < 100; ++run) {
    ScriptedPeer& peer = f.PeerOnTcp({SendRaw("\xff\xfc\x01\r\nJA1BBS BBS. TELNET Access\r\n"
                                              "\r\nCallsign : "),
                                      Expect("JA1ABC"), SendRaw("Password : "), Expect("abc123")});
    if (Connect(*f.line) != 0) ++failed;
    // The script ends with a send step, so Connect can return before the peer has read the
    // password. This step lets the peer take it before Done() is asked.
    peer.Step();
    if (!peer.Done() || !peer.Failures().empty()) ++failed;
    // Closes the line so that the next round opens it anew against a new peer.
    Disconnect(*f.line);
  }
  EXPECT_EQ(failed, 0);
}

TEST_F(ConnectTest, TcpPortWithNoListenerCannotBeOpened) {
  int port;
  {
    TcpTransport t;  // take a free port, then let it go
    port = t.ListenPort();
  }
  // The box names the address and the system's reason in the interface's language, and the
  // run's failure record says the same (the panel, the status bar and vxq show it).
  const std::string device = "tcp:127.0.0.1:" + std::to_string(port);
  AppSettings().Device = device;
  // Clears an earlier failure, so the reason compared below can only come from this Connect.
  ClearRunFailure();
  EXPECT_EQ(Connect(*f.line), -1);
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text,
            ToSjis("接続できません ") + device + ToSjis(" (接続を拒否されました)"));
  EXPECT_EQ(LastRunFailure().reason, f.env.ui.boxes[0].text);
  AppState().LanguageEnglish = 1;
  EXPECT_EQ(Connect(*f.line), -1);
  EXPECT_EQ(f.env.ui.boxes[1].text, "Can't connect " + device + " (Connection refused)");
  // An address that does not resolve, and one that is not an address at all.
  for (const char* bad : {"tcp:no-such-host.invalid:23", "tcp:127.0.0.1"}) {
    // The interface is still English from above, hence the English texts. The second address fails
    // because it has no port.
    AppSettings().Device = bad;
    EXPECT_EQ(Connect(*f.line), -1);
    EXPECT_EQ(f.env.ui.boxes.back().text,
              std::string("Can't connect ") + bad + " (bad address or unknown host)");
  }
}

TEST(ConnectScriptTest, StepsAreReadUpToTheFirstEmptyText) {
  const struct {
    const char* why;
    std::string bytes;
    size_t steps;
    bool truncated;
  } kCases[] = {
      {"two steps", "S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n", 2, false},
      {"text with blanks and commas", "S\r\nC JA1BBS V JA1DIG,JA1XYZ\r\n", 1, false},
      {"empty second text", "S\r\nC JA1BBS\r\nR\r\n\r\nS\r\nX\r\n", 1, false},
      {"LF line ends", "S\nC JA1BBS\nR\nOK\n", 2, false},
      {"no line end at the end", "S\r\nC JA1BBS", 1, false},
      {"kind without text", "S\r\nC JA1BBS\r\nR\r\n", 1, true},
      {"empty file", "", 0, false},
  };
  for (const auto& c : kCases) {
    ConnectScript s = ParseConnectScript(c.bytes);
    // Counts complete steps only. In "kind without text" the lone R is not counted but sets
    // truncated, while an R with an empty text ends the list without setting it.
    EXPECT_EQ(s.steps.size(), c.steps) << c.why;
    EXPECT_EQ(s.truncated, c.truncated) << c.why;
  }
  ConnectScript s = ParseConnectScript("x\r\nsend me\r\nR\r\nwait, for me\r\n");
  EXPECT_FALSE(s.steps[0].Receives()) << "any kind but R sends";
  EXPECT_TRUE(s.steps[1].Receives());
  EXPECT_EQ(s.steps[1].text, "wait, for me");
}

TEST(ConnectScriptTest, WrittenScriptIsPrivateAndStopsAtTheFirstEmptyRow) {
  TestEnv env;
  const std::string path = env.Path(kConnectScriptName);
  // An older file readable by others is put there first, so the test shows that rewriting narrows
  // the mode of an existing file and not just of a new one.
  env.Write(kConnectScriptName, "old");
  ::chmod(path.c_str(), 0644);
  // Rows 0, 1 and 3 filled: rows 0 and 1 are written.
  ASSERT_TRUE(
      WriteConnectScript(path, {{"S", "C JA1BBS"}, {"R", "CONNECTED"}, {"S", ""}, {"S", "never"}}));
  EXPECT_EQ(env.Read(kConnectScriptName), "S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask removes the file type bits. Only the owner may read the script, because it can hold a
  // password.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Ten filled rows go in and eight come back: the writer stops at its limit and still reports
  // success.
  std::vector<ConnectStep> many(10, {"S", "x"});
  ASSERT_TRUE(WriteConnectScript(path, many));
  EXPECT_EQ(ParseConnectScript(env.Read(kConnectScriptName)).steps.size(), 8u);
}

TEST(ConnectScriptTest, PasswordPromptsAreRecognisedInAnyCase) {
  // No single whole word covers these prompts: "Pass:" lacks "word", and "assword" lacks the P.
  EXPECT_TRUE(AsksPassword({"R", "Password :"}));
  EXPECT_TRUE(AsksPassword({"R", "PASSWD"}));
  EXPECT_TRUE(AsksPassword({"R", "enter passWord"}));
  EXPECT_TRUE(AsksPassword({"R", "Pass:"}));
  EXPECT_TRUE(AsksPassword({"R", "assword"})) << "a prompt given without its first letter";
  EXPECT_TRUE(AsksPassword({"R", ToSjis("パスワード：")}));
  EXPECT_FALSE(AsksPassword({"S", "password"})) << "only receive steps";
  EXPECT_FALSE(AsksPassword({"R", "Callsign :"}));
  EXPECT_FALSE(AsksPassword({"R", ToSjis("コールサイン")}));
}

}  // namespace
}  // namespace vxq

// The terminal against the scripted TNC and BBS over a real pseudo-terminal and over TCP, with
// every wait on the test clock.
#include "autopilot/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>

#include "autopilot/connect_script.h"
#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/line_fixture.h"

namespace vxq {
namespace {

using namespace test;

// The fixture puts a Terminal on a line to a scripted peer. Hold sets up the peer, opens the
// terminal and expects it to get the line; Exchange then moves both sides by hand, so a test sees
// output only after calling it. The terminal is declared after the fixture that owns the peer, so
// it is destroyed first.
class TerminalTest : public ::testing::Test {
 protected:
  // A terminal on a direct line (or behind the TNC) to a peer playing `script`, holding it.
  Terminal& Hold(PeerScript script, PeerOptions options = {}, bool tcp = false) {
    // The settings are global, so a value is written in both cases; a direct line does not inherit
    // "TNC" from an earlier Hold.
    AppSettings().Link = options.tnc ? "TNC" : "RS232C";
    if (tcp)
      f.PeerOnTcp(std::move(script), options);
    else
      f.PeerOnPty(std::move(script), options);
    // The line is moved into the terminal, and a fresh Line stands in when the fixture made none.
    // On a second Hold the new Terminal is built before the old one is destroyed.
    terminal = std::make_unique<Terminal>(f.line ? std::move(f.line) : std::make_unique<Line>());
    EXPECT_EQ(terminal->Open(), Terminal::Hold::Held);
    return *terminal;
  }
  // Lets the peer answer, then shows what came.
  void Exchange() {
    // The peer steps before the terminal receives, so an answer can be picked up in the same
    // round. Several rounds let a script with more than one step run on.
    for (int i = 0; i < 5; ++i) {
      f.peer->Step();
      terminal->Receive();
    }
  }
  // A script that ran to its end may still have recorded failures, so both are checked.
  bool PeerDone() const { return f.peer->Done() && f.peer->Failures().empty(); }
  std::string Shown() const { return terminal ? terminal->Display() : ""; }

  LineFixture f;
  std::unique_ptr<Terminal> terminal;
};

// The display holds the typed line as well as the answer, each ended by CR LF. TermBusy is set
// from Open until Close.
TEST_F(TerminalTest, TypedLineGoesOutWithCrAndIsShown) {
  Terminal& t = Hold({Expect("R 12"), Send("Msg #12")});
  EXPECT_TRUE(AppState().TermBusy);
  t.SendLine("R 12");
  Exchange();
  EXPECT_TRUE(PeerDone()) << f.peer->Report();
  EXPECT_EQ(Shown(), "R 12\r\nMsg #12\r\n");
  t.Close();
  EXPECT_FALSE(AppState().TermBusy);
}

// The peer sees the single byte with no CR after it, and the display stays empty, unlike with
// SendLine.
TEST_F(TerminalTest, ControlCharactersGoOutAtOnce) {
  Terminal& t = Hold({});
  t.SendControl('\x03');
  Exchange();
  EXPECT_EQ(f.peer->Raw(), "\x03");
  EXPECT_EQ(Shown(), "");
}

TEST_F(TerminalTest, DirectLineDisconnectAndConnect) {
  // The connect script is made of line pairs: R and a text to wait for, S and a text to send.
  // "Callsign" is found in the peer's "Callsign :", so part of a line is enough.
  f.env.Write(kConnectScriptName,
              "R\r\nCallsign\r\nS\r\nJA1ABC\r\nR\r\nPassword\r\nS\r\nsecret\r\n");
  PeerScript script = WakeLines();
  Append(script, {Send("Callsign :"), Expect("JA1ABC"), Send("Password :"), Expect("secret"),
                  Send("Welcome"), Expect("*** DISCONNECTED")});
  Terminal& t = Hold(script);
  EXPECT_TRUE(t.TermConnect());
  EXPECT_NE(Shown().find("Callsign :\r\nJA1ABC\r\nPassword :\r\n********\r\n"), std::string::npos)
      << "the password is not shown";
  EXPECT_NE(Shown().find(ToSjis("コネクト成功")), std::string::npos);
  t.TermDisconnect();
  Exchange();
  EXPECT_TRUE(PeerDone()) << f.peer->Report();
  EXPECT_TRUE(t.IsOpen()) << "on a serial line the port stays open";
  EXPECT_NE(f.peer->Raw().find("*** DISCONNECTED\r\n"), std::string::npos);
}

TEST_F(TerminalTest, TncConnectSequence) {
  // Behind the TNC the script first sends the connect command and then waits for the TNC's own
  // "CONNECTED"; the BBS greeting is read later by Exchange.
  f.env.Write(kConnectScriptName, "S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\n");
  Terminal& t = Hold({Send("[FBB-7.0.11-AB1FHMRX$]")}, {.tnc = true, .bbsCall = "JA1BBS"});
  EXPECT_TRUE(t.TermConnect());
  Exchange();
  EXPECT_TRUE(PeerDone()) << f.peer->Report();
  EXPECT_TRUE(f.peer->Connected());
  EXPECT_NE(Shown().find("CONNECTED"), std::string::npos);
  EXPECT_NE(Shown().find("[FBB-7.0.11-AB1FHMRX$]"), std::string::npos);
  t.TermDisconnect();
  Exchange();
  EXPECT_FALSE(f.peer->Connected());
}

TEST_F(TerminalTest, ConnectFailsWithoutScriptOrAnswer) {
  Terminal& t = Hold({});
  EXPECT_FALSE(t.TermConnect()) << "no CONNECT.VXQ";
  EXPECT_NE(Shown().find(ToSjis("コネクト失敗")), std::string::npos);
  // Now a script exists, but the peer has nothing to say, so only the time-out can end the wait.
  f.env.Write(kConnectScriptName, "R\r\nCallsign\r\n");
  EXPECT_FALSE(t.TermConnect()) << "the prompt never comes: the wait ends at the time-out";
}

// The eleventh other line ends the wait, as the eleventh would on the real terminal.
TEST_F(TerminalTest, WaitGivesUpAfterElevenOtherLines) {
  PeerScript script;
  // Twelve lines stand before the prompt, so the limit is reached at "beacon 10" and the prompt
  // behind them cannot satisfy the wait.
  for (int i = 0; i < 12; ++i) script.push_back(Send("beacon " + std::to_string(i)));
  script.push_back(Send("Callsign :"));
  Terminal& t = Hold(script);
  EXPECT_FALSE(t.TermWaitStr("Callsign", 1));
}

TEST_F(TerminalTest, RefusedWhileARunHoldsTheLine) {
  AppState().InComm = true;
  f.PeerOnPty({});
  // Built by hand, because Hold expects the open to succeed.
  Terminal t(std::move(f.line));
  EXPECT_EQ(t.Open(), Terminal::Hold::Busy);
  EXPECT_FALSE(AppState().TermBusy);
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(
      f.env.ui.boxes[0].text,
      ToSjis("現在転送中またはオートパイロット運用中です。ターミナルソフトの使用はできません。"));
}

TEST_F(TerminalTest, TelnetLinkEndsWithTheDisconnectAndAHangUpClosesTheLine) {
  Terminal& t = Hold({Send("Callsign :"), Expect("*** DISCONNECTED")}, {}, true);
  EXPECT_TRUE(Terminal::KeepsConnection());
  Exchange();
  EXPECT_NE(Shown().find("Callsign :"), std::string::npos) << "the greeting is kept";
  t.TermDisconnect();
  EXPECT_FALSE(t.IsOpen());
  EXPECT_FALSE(AppState().TermBusy);

  Terminal& again = Hold({Send("bye"), Drop()}, {}, true);
  // The hang-up may take several exchanges to show; the loop stops as soon as the line closes and
  // gives up after 20.
  for (int i = 0; i < 20 && again.IsOpen(); ++i) Exchange();
  EXPECT_FALSE(again.IsOpen()) << "the far end hung up";
  EXPECT_FALSE(AppState().TermBusy);
  EXPECT_NE(Shown().find(ToSjis("回線切断")), std::string::npos);
}

TEST_F(TerminalTest, ABurstBehindAModemIsShownWholeThoughItsDescriptorIsQuiet) {
  // Behind a soundcard modem the port takes in more than one look shows; once the far end
  // is quiet, the descriptor no longer wakes a caller for what the port still holds.
  AppSettings().Link = "TNC";
  constexpr long kLines = 2000;  // 30 000 bytes, several looks
  f.PeerOnAgw({Flood(kLines * static_cast<long>(FloodLine(1).size()))});
  terminal = std::make_unique<Terminal>(std::move(f.line));
  ASSERT_EQ(terminal->Open(), Terminal::Hold::Held);
  terminal->SendLine("C JA1BBS");
  // As vxq terminal and the window look: when the descriptor wakes them, or while more waits.
  for (int quiet = 0; quiet < 200 && terminal->IsOpen();) {
    f.env.pump.Wait(-1, Millis(100));  // the modem plays, the test clock goes on
    pollfd p{terminal->Fd(), POLLIN, 0};
    const bool woken = ::poll(&p, 1, 0) > 0;
    if (!woken && !terminal->MoreWaiting()) {
      ++quiet;
      continue;
    }
    terminal->Receive();
  }
  EXPECT_NE(Shown().find(FloodLine(kLines)), std::string::npos) << "the last line";
}

TEST(TerminalDisplayTest, LineEndsBoundAndSplitCharacters) {
  LineFixture f;
  Terminal t(std::move(f.line));
  std::vector<std::pair<std::string, bool>> told;
  t.onDisplay = [&](const std::string& text, bool reset) { told.emplace_back(text, reset); };

  t.PrintTerminal("a\nb\rc\r\n");
  EXPECT_EQ(t.Display(), "ab\r\nc\r\n") << "LF dropped, CR followed by LF";

  const std::string ka = ToSjis("カ");  // 83 4A
  t.PrintTerminal("x" + ka.substr(0, 1));
  EXPECT_EQ(told.back().first, "x") << "the lead byte waits for its trail byte";
  t.PrintTerminal(ka.substr(1) + "y");
  EXPECT_EQ(told.back().first, ka + "y");

  // The first print leaves room for 10 bytes and the second brings 20, so the bound is passed by
  // 10. The terminal then cuts kTerminalDrop bytes and calls onDisplay with reset true, telling
  // the listener to replace its text. The callback is set only after the first print, so the last
  // entry comes from the overflow.
  Terminal bounded(std::make_unique<Line>());
  bounded.PrintTerminal(std::string(kTerminalBound - 10, 'z'));
  bounded.onDisplay = [&](const std::string&, bool reset) { told.emplace_back("", reset); };
  bounded.PrintTerminal(std::string(20, 'w'));
  EXPECT_TRUE(told.back().second);
  EXPECT_EQ(bounded.Display().size(), kTerminalBound - 10 + 20 - kTerminalDrop);
}

// A display that fails while showing: the error path (the monitor's report, ERROR.LOG and the
// line in LOG.TXT with the text), and the terminal goes on.
TEST(TerminalDisplayTest, AFailureWhileShowingGoesThroughTheErrorPath) {
  LineFixture f;
  Terminal t(std::move(f.line));
  t.onDisplay = [](const std::string&, bool) { throw std::runtime_error("window gone"); };
  t.PrintTerminal("JA1BBS>\r\n");
  EXPECT_NE(f.env.Read("LOG.TXT").find("PrintTerminal>Error 5:30: StrJA1BBS>\r\n"),
            std::string::npos)
      << f.env.Read("LOG.TXT");
  EXPECT_NE(f.env.Read("ERROR.LOG").find("PrintTerminal"), std::string::npos);
  t.onDisplay = nullptr;
  t.PrintTerminal("next");
  EXPECT_EQ(t.Display().substr(t.Display().size() - 4), "next");
}

TEST(TerminalDisplayTest, TheFarEndsControlsShowByNameAndItsSplitCharacterWaitsForItsOwnHalf) {
  LineFixture f;
  Terminal t(std::move(f.line));
  // A BBS clearing the screen and ringing the bell: names, as on the monitor, never raw bytes
  // that a console would act on.
  t.PrintTerminal("\x1b[2J\x1b[1;31mRED\x07\x7f" + std::string(1, '\0') + "\r\n");
  EXPECT_EQ(t.Display(), "<ESC>[2J<ESC>[1;31mRED<BEL><DEL><NUL>\r\n");

  // A lead byte arrives last; the user types a line before its trail byte comes. The typed
  // line is shown whole, and the character whole after it.
  const std::string ka = ToSjis("カ");
  t.PrintTerminal("x" + ka.substr(0, 1));
  t.PrintOwn("R 12\r");
  t.PrintTerminal(ka.substr(1) + "y\r");
  EXPECT_EQ(t.Display().substr(t.Display().find("x")), "xR 12\r\n" + ka + "y\r\n");
}

}  // namespace
}  // namespace vxq

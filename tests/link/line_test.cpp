// Line reception and sending over a real pseudo-terminal, with the peer answering in-process
// and every time-out running on the test clock.
#include "link/line.h"

#include <gtest/gtest.h>

#include <string_view>

#include "config/settings.h"
#include "core/monitor.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/fake_line.h"
#include "support/line_fixture.h"

namespace vxq {
namespace {

using namespace test;

constexpr long kMinuteMs = 60000;

class SerialLinkTest : public ::testing::Test {
 protected:
  // A direct line to a peer playing `script`, opened.
  ScriptedPeer& Open(PeerScript script) {
    ScriptedPeer& peer = f.PeerOnPty(std::move(script));
    EXPECT_EQ(f.line->ComOpen(), 0);
    return peer;
  }
  std::string Log() const { return f.env.Read("LOG.TXT"); }
  LineFixture f;
};

TEST(SerialLinkTableTest, LineEndsComeBackAsCrLf) {
  const struct {
    const char* why;
    std::string input;
    std::vector<std::string> lines;
  } kCases[] = {
      {"CR LF", "ABC\r\n", {"ABC\r\n"}},
      {"LF CR", "ABC\n\r", {"ABC\r\n"}},
      {"lone CR", "ABC\r", {"ABC\r\n"}},
      {"a lone LF is dropped", "AB\nC\r", {"ABC\r\n"}},
      {"LF CR between two lines", "A\n\rB\n\r", {"A\r\n", "B\r\n"}},
      {"Shift-JIS with trail bytes 0x0A-like values kept",
       "\x83\x65\x83\x58\x83\x67\r\n",
       {"\x83\x65\x83\x58\x83\x67\r\n"}},
  };
  for (const auto& c : kCases) {
    LineFixture g;
    g.PeerOnPty({SendRaw(c.input)});
    ASSERT_EQ(g.line->ComOpen(), 0);
    for (const std::string& want : c.lines) EXPECT_EQ(g.line->RcvStr(3, false), want) << c.why;
  }
}

TEST_F(SerialLinkTest, ReceivedLineIsShownAndLogged) {
  Open({Send("(1) JA1BBS BBS>")});
  EXPECT_EQ(f.line->RcvStr(3, true), "(1) JA1BBS BBS>\r\n");
  // The line keeps its CR LF, and the log line gets one more.
  EXPECT_EQ(Log(), "Recive>(1) JA1BBS BBS>\r\n\r\n");
  EXPECT_NE(Monitor().Text().find("(1) JA1BBS BBS>"), std::string::npos);
  // The LF of that CR LF is dropped; the silence after it is a time-out, not an empty line.
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_EQ(f.Elapsed(), 3 * kMinuteMs);
  EXPECT_EQ(Log(), "Recive>(1) JA1BBS BBS>\r\n\r\n") << "a time-out logs nothing";
}

TEST_F(SerialLinkTest, PromptWithoutLineEndComesBackAfterOneSecondOfSilence) {
  Open({SendRaw("F>")});
  EXPECT_EQ(f.line->RcvStr(3, true), "F>");
  EXPECT_GE(f.Elapsed(), 1000);
  EXPECT_LT(f.Elapsed(), 2000);
  EXPECT_NE(Monitor().Text().find("F>"), std::string::npos);
  EXPECT_EQ(Log(), "") << "a fragment is not logged";
}

TEST_F(SerialLinkTest, ShortPauseKeepsTheLineWholeLongPauseSplitsIt) {
  Open({SendRaw("AB"), Delay(900), SendRaw("C\r\n"), SendRaw("DE"), Delay(1500), SendRaw("F\r\n")});
  EXPECT_EQ(f.line->RcvStr(3, false), "ABC\r\n");
  EXPECT_EQ(f.line->RcvStr(3, false), "DE");
  EXPECT_EQ(f.line->RcvStr(3, false), "F\r\n");
}

TEST_F(SerialLinkTest, RcvLineJoinsFragments) {
  Open({SendRaw("Enter the title : "), Delay(5000), SendRaw("\r\n")});
  EXPECT_EQ(f.line->RcvLine(3, false), "Enter the title : \r\n");
}

TEST_F(SerialLinkTest, EndlessTextWithoutLineEndComesBackInBoundedPieces) {
  Open({SendRaw(std::string(20000, 'x') + "\r\n")});
  EXPECT_EQ(f.line->RcvStr(3, false), std::string(8192, 'x'));
  EXPECT_EQ(f.line->RcvLine(3, false), std::string(8192, 'x'));
  EXPECT_EQ(f.line->RcvLine(3, false), std::string(20000 - 2 * 8192, 'x') + "\r\n");
}

TEST(SerialLinkTableTest, SilentLineTimesOutAfterTheMinutesGiven) {
  const struct {
    int minutes;
    long ms;
  } kCases[] = {{3, 3 * kMinuteMs}, {1, kMinuteMs}, {0, kMinuteMs} /* at least one tick */};
  for (const auto& c : kCases) {
    LineFixture g;
    g.PeerOnPty({});
    ASSERT_EQ(g.line->ComOpen(), 0);
    EXPECT_EQ(g.line->RcvStr(c.minutes, true), TimeOutMark);
    EXPECT_EQ(g.Elapsed(), c.ms) << c.minutes;
    EXPECT_EQ(g.line->RcvLine(c.minutes, true), TimeOutMark);
    EXPECT_TRUE(AppState().ComActive) << "a time-out leaves the line open";
  }
}

TEST_F(SerialLinkTest, ByteJustBeforeTheTimeOutIsInTime) {
  Open({Delay(3 * kMinuteMs - 1000), Send("late")});
  EXPECT_EQ(f.line->RcvStr(3, false), "late\r\n");
}

void AbortButton(void*) { LineInUse()->ComClose(); }

TEST_F(SerialLinkTest, ForcedStopEndsTheWaitAndTheNextSendLogsIt) {
  Open({});
  // The abort button, pressed while the wait lets window events run.
  f.env.pump.SetHook(&AbortButton, nullptr);
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_LT(f.Elapsed(), kMinuteMs);
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_EQ(f.line->SendStr("B", 0, true), TimeOutMark);
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_EQ(Log(), ToSjis("強制終了") + "\r\n" + ToSjis("強制終了") + "\r\n");
}

// A far end that never pauses (a TNC left in monitor mode on a busy channel): every look at
// the line finds input waiting, and each line takes 10 ms of the test clock.
class EndlessPort final : public LinkPort {
 public:
  explicit EndlessPort(ManualClock& clock) : clock_(clock) {}
  int Fd() const override { return -1; }
  size_t InQueue() override { return 1; }
  size_t OutQueue() override { return 0; }
  int ReadByte() override {
    const char c = kText[pos_++ % kText.size()];
    if (c == '\n') clock_.Advance(Millis(10));
    return c;
  }
  int PeekByte() override { return kText[pos_ % kText.size()]; }
  int WriteByte(unsigned char) override { return 0; }
  void FlushInput() override {}
  void SetDtr(bool) override {}
  bool HungUp() const override { return false; }
  std::string HangUpReason() const override { return ""; }
  int Close() override { return 0; }

 private:
  static constexpr std::string_view kText = "JA1XYZ>BEACON: noise\r\n";
  ManualClock& clock_;
  size_t pos_ = 0;
};

// The window events of the desktop program: the abort button is pressed one minute in.
class AbortAfterAMinute final : public EventPump {
 public:
  AbortAfterAMinute(EventPump& inner, const Clock& clock) : inner_(inner), clock_(clock) {}
  bool Wait(int fd, Millis timeout) override {
    RunPending();
    return inner_.Wait(fd, timeout);
  }
  void RunPending() override {
    if (clock_.Monotonic() >= Millis(kMinuteMs) && AppState().ComActive) LineInUse()->ComClose();
  }

 private:
  EventPump& inner_;
  const Clock& clock_;
};

TEST_F(SerialLinkTest, FarEndThatNeverPausesStillLetsTheAbortButtonIn) {
  AbortAfterAMinute events(f.env.pump, f.env.clock);
  InstallServices(nullptr, nullptr, &events);
  f.line = std::make_unique<Line>(std::make_unique<EndlessPort>(f.env.clock));
  ASSERT_EQ(f.line->ComOpen(), 0);
  // Input never stops, so no receive ever waits; the events must still run (the time limit
  // of a run strikes the same way).
  int lines = 0;
  while (f.line->RcvLine(3, false) != TimeOutMark && lines < 20000) ++lines;
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_NEAR(lines, 6000, 2) << "a minute of lines";
}

TEST_F(SerialLinkTest, SendWithEscapeSendsThreeCtrlCFirstAndLogsThem) {
  ScriptedPeer& peer = Open({});
  EXPECT_EQ(f.line->SendStr("ECHO OFF", 1, true), "");
  EXPECT_EQ(f.line->RcvStr(0, false), TimeOutMark);  // lets the peer read
  EXPECT_EQ(peer.Raw(),
            "\x03\x03\x03"
            "ECHO OFF\r");
  EXPECT_EQ(Log(),
            "SEND>\x03\x03\x03"
            "ECHO OFF\r\r\n");
  EXPECT_NE(Monitor().Text().find("ECHO OFF"), std::string::npos);
}

TEST_F(SerialLinkTest, SendReturnsTheInputThatWasWaitingAndLogsItFirst) {
  ScriptedPeer& peer = Open({Send("Callsign :"), Expect("JA1ABC")});
  peer.Step();  // the BBS greets before the client sends
  EXPECT_EQ(f.line->SendStr("JA1ABC", 0, true), "Callsign :\r\n");
  peer.Step();
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  EXPECT_EQ(Log(), "Recive>Callsign :\r\n\r\nSEND>JA1ABC\r\r\n");
}

TEST(SerialLinkTableTest, SendDelayPausesAfterEveryCharacter) {
  const struct {
    int counts;
    long ms;  // for the three characters "AB" CR
  } kCases[] = {{0, 0}, {1000, 3}, {5000, 15}, {1, 3} /* any pause is at least 1 ms */};
  for (const auto& c : kCases) {
    LineFixture g;
    g.PeerOnPty({});
    ASSERT_EQ(g.line->ComOpen(), 0);
    AppSettings().SendDelay = c.counts;
    EXPECT_EQ(g.line->SendStr("AB", 0, false), "");
    EXPECT_EQ(g.Elapsed(), c.ms) << c.counts;
  }
}

TEST_F(SerialLinkTest, RefusedCharacterTimesOutAfterSendTimeOut) {
  FakeLineState line;
  line.accept = 2;  // the far side holds the line after two bytes (CTS off)
  ScriptedPeer& peer = f.PeerOnFake(line, {});
  ASSERT_EQ(f.line->ComOpen(), 0);
  AppSettings().SendTimeOut = 2;
  EXPECT_EQ(f.line->SendStr("HELLO", 0, true), TimeOutMark);
  EXPECT_EQ(f.Elapsed(), 2 * kMinuteMs);
  EXPECT_NE(Monitor().Text().find(ToSjis("送信タイムアウト(CTS-OFF)") + "\r\n"), std::string::npos);
  EXPECT_EQ(Log(), "") << "a failed send is not logged as sent";
  peer.Step();
  EXPECT_EQ(peer.Raw(), "HE");
}

TEST(SerialLinkTableTest, WaitStrLooksAtTheFirstLineAndFiftyMore) {
  const struct {
    const char* why;
    int targetAt;  // 1-based line number of the line with the target, 0 for none
    bool found;
  } kCases[] = {
      {"first line", 1, true},
      {"fiftieth further line", 51, true},
      {"fifty-first further line is not examined", 52, false},
      {"never", 0, false},
  };
  for (const auto& c : kCases) {
    LineFixture g;
    PeerScript script;
    for (int i = 1; i <= 60; ++i)
      script.push_back(
          Send(i == c.targetAt ? "*** CONNECTED to JA1BBS" : "line " + std::to_string(i)));
    g.PeerOnPty(script);
    ASSERT_EQ(g.line->ComOpen(), 0);
    std::string got = g.line->WaitStr("CONNECTED", 3);
    if (c.found)
      EXPECT_EQ(got, "*** CONNECTED to JA1BBS\r\n") << c.why;
    else
      EXPECT_EQ(got, TimeOutMark) << c.why;
  }
}

TEST_F(SerialLinkTest, WaitStrEndsAtItsTimeOutNotTwiceIt) {
  Open({Delay(3 * kMinuteMs + 1000), Send("Link state is: DISCONNECTED")});
  EXPECT_EQ(f.line->WaitStr("Link", 3), TimeOutMark);
  EXPECT_LT(f.Elapsed(), 3 * kMinuteMs + 1000);
}

TEST_F(SerialLinkTest, HangUpOnThePtyEndsTheWaitAtOnceAndEveryLaterOne) {
  // A pty loses what was not read when its far side closes: the BBS's last line comes a
  // moment before the hang-up, as on a real line.
  ScriptedPeer& peer = Open({Send("Bye"), Delay(100), Drop()});
  EXPECT_EQ(f.line->RcvStr(3, true), "Bye\r\n") << "what came before the hang-up is read first";
  EXPECT_EQ(f.line->RcvStr(3, true), TimeOutMark);
  EXPECT_LT(f.Elapsed(), 2000) << "a hang-up does not sit out the time-out";
  EXPECT_TRUE(peer.Transport().IsHungUp());
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_EQ(f.line->Port(), nullptr) << "the dead descriptor is closed";
  EXPECT_NE(Log().find(ToSjis("回線切断")), std::string::npos);
  EXPECT_EQ(f.line->SendStr("B", 0, true), TimeOutMark);
  EXPECT_NE(Log().find(ToSjis("強制終了")), std::string::npos);
}

TEST_F(SerialLinkTest, HangUpDuringAFragmentWaitEndsIt) {
  Open({SendRaw("F>"), Drop()});
  EXPECT_EQ(f.line->RcvStr(3, false), TimeOutMark);
  EXPECT_LT(f.Elapsed(), 1000);
}

TEST_F(SerialLinkTest, FlushDiscardsWhatWasWaiting) {
  ScriptedPeer& peer = Open({Send("old noise"), Delay(10), Send("fresh")});
  peer.Step();
  f.line->FlushReceive();
  EXPECT_EQ(f.line->RcvStr(3, false), "fresh\r\n");
}

// The abort button and the time limit find the running session through LineInUse.
TEST_F(SerialLinkTest, LineInUseIsTheOpenedSessionUntilItGoes) {
  EXPECT_EQ(LineInUse(), nullptr);
  FakeLineState state;
  f.PeerOnFake(state, {});
  ASSERT_EQ(f.line->ComOpen(), 0);
  EXPECT_EQ(LineInUse(), f.line.get());
  f.line->ComClose();
  // A line on a given port opens once: that port is gone with the close.
  EXPECT_EQ(f.line->ComOpen(), -1);
  EXPECT_EQ(f.env.ui.boxes.back().text,
            "Port all ready open. COM:" + std::to_string(AppSettings().Port) + ": /dev/ttyS" +
                std::to_string(AppSettings().Port - 1));
  EXPECT_EQ(f.env.ui.boxes.back().icon, BoxIcon::Stop);
  f.line.reset();
  EXPECT_EQ(LineInUse(), nullptr);
}

TEST_F(SerialLinkTest, DtrFollowsOnAndOff) {
  FakeLineState line;
  f.PeerOnFake(line, {});
  ASSERT_EQ(f.line->ComOpen(), 0);
  f.line->DtrOn();
  EXPECT_TRUE(line.dtr);
  f.line->DtrOff();
  EXPECT_FALSE(line.dtr);
  f.line->ComClose();
  f.line->DtrOn();  // no port: nothing happens
  EXPECT_FALSE(line.dtr);
}

}  // namespace
}  // namespace vxq

// Our AX.25 connected mode against a scripted far station on the manual clock: the connect,
// the ways frames are lost, busy ends, the timers, the end of a link.
#include "link/ax25_link.h"

#include <gtest/gtest.h>

#include "support/ax25_peer.h"

namespace vxq {
namespace {

using test::Ax25Bench;
using State = ConnectedMode::State;

// Six frames' worth at the default frame length of 128.
std::string Text(size_t n) {
  std::string t;
  for (size_t i = 0; t.size() < n; ++i) t += "line " + std::to_string(i) + " of the message\r";
  t.resize(n);
  return t;
}

TEST(Ax25LinkTest, ConnectAndARefusedConnect) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  EXPECT_EQ(b.connectedTo, "JA1BBS");
  // A DISC first ends whatever the far end still holds of an earlier link; then the call.
  ASSERT_GE(b.sent.size(), 2u);
  EXPECT_EQ(MonitorLine(b.sent[0]), "JA1ABC>JA1BBS: <DISC C P>");
  EXPECT_EQ(MonitorLine(b.sent[1]), "JA1ABC>JA1BBS: <SABM C P>");
  EXPECT_EQ(b.peer.ours.Text(), "JA1ABC");

  Ax25Bench refused;
  refused.peer.refuse = true;
  refused.link.Connect("JA1BBS", {});
  ASSERT_TRUE(refused.RunUntil([&] { return refused.downs == 1; }));
  EXPECT_EQ(refused.downReason, "DISCONNECTED BUSY With JA1BBS");
  EXPECT_FALSE(refused.downAsked);
  EXPECT_EQ(refused.link.LinkState(), State::Idle);
  EXPECT_TRUE(refused.connectedTo.empty());
}

TEST(Ax25LinkTest, TheWindowTheFrameLengthAndTheDrainBeforeDisc) {
  Ax25Params params = test::BenchParams();
  params.maxFrame = 3;
  params.pacLen = 100;
  Ax25Bench b(params);
  ASSERT_TRUE(b.ConnectPeer());
  const std::string text = Text(1000);
  // The far end's acknowledgements get lost for a while: no more than the window goes out.
  b.loseToUs = [](const Ax25Frame&) { return true; };
  b.link.Send(text);
  b.link.Disconnect();  // the good-bye waits for everything to be acknowledged
  b.Run(Millis(1000));
  ASSERT_EQ(b.Sent(Ax25Type::I).size(), 3u);
  for (const Ax25Frame& f : b.Sent(Ax25Type::I)) EXPECT_LE(f.info.size(), 100u);
  EXPECT_EQ(b.Sent(Ax25Type::DISC).size(), 1u);  // only the one before the call
  EXPECT_GT(b.link.Unacknowledged(), 0u);

  b.loseToUs = nullptr;
  ASSERT_TRUE(b.RunUntil([&] { return b.downs == 1; }));
  EXPECT_EQ(b.peer.received, text);
  EXPECT_TRUE(b.downAsked);
  EXPECT_EQ(b.downReason, "DISCONNECTED");
  // DISC only after the last I frame, and only once.
  ASSERT_EQ(b.Sent(Ax25Type::DISC).size(), 2u);
  EXPECT_EQ(b.sent.back().type, Ax25Type::DISC);
  EXPECT_EQ(b.link.Unacknowledged(), 0u);
}

TEST(Ax25LinkTest, ALostIFrameIsAskedForWithRejAndSentAgain) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  bool lost = false;
  b.peer.loseHeard = [&](const Ax25Frame& f) {
    if (f.type != Ax25Type::I || f.ns != 1 || lost) return false;
    return lost = true;
  };
  const std::string text = Text(4 * 128);
  b.link.Send(text);
  const Millis start = b.env.clock.Monotonic();
  ASSERT_TRUE(b.RunUntil([&] { return b.link.Unacknowledged() == 0; }));
  EXPECT_EQ(b.peer.received, text);
  // Frames 1, 2 and 3 went again at once on the REJ, with no T1 wait.
  EXPECT_EQ(b.Sent(Ax25Type::I).size(), 7u);
  EXPECT_LT(b.env.clock.Monotonic() - start, b.link.Params().frack);
}

TEST(Ax25LinkTest, T1PollsAndSendsAgainOnlyWhatDidNotArrive) {
  const struct {
    const char* why;
    bool loseTheFrame;  // otherwise the acknowledgement is lost
    size_t iFrames;
  } kCases[] = {
      {"the ack was lost: the poll's answer says it arrived", false, 1},
      {"the last frame was lost: no later frame makes a REJ", true, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Ax25Bench b;
    ASSERT_TRUE(b.ConnectPeer());
    int once = 0;
    auto first = [&once](const Ax25Frame& f) {
      return (f.type == Ax25Type::I || f.type == Ax25Type::RR) && once++ == 0;
    };
    if (c.loseTheFrame)
      b.peer.loseHeard = first;
    else
      b.loseToUs = first;
    b.link.Send("ok\r");
    const Millis start = b.env.clock.Monotonic();
    ASSERT_TRUE(b.RunUntil([&] { return b.link.Unacknowledged() == 0; }));
    EXPECT_EQ(b.peer.received, "ok\r");
    EXPECT_EQ(b.Sent(Ax25Type::I).size(), c.iFrames);
    const auto polls = b.Sent(Ax25Type::RR);
    ASSERT_FALSE(polls.empty());
    EXPECT_TRUE(polls.back().command && polls.back().pf);
    EXPECT_GE(b.env.clock.Monotonic() - start, b.link.Params().frack);
  }
}

TEST(Ax25LinkTest, T1WaitsForTheWindowsTimeOnTheAir) {
  // A KISS TNC sends a window of four long frames for seconds after we gave them: polling
  // after FRACK alone would put a poll behind every window.
  Ax25Params params = test::BenchParams();
  params.airBitsPerSecond = 1200;
  Ax25Bench b(params);
  ASSERT_TRUE(b.ConnectPeer());
  b.peer.mute = true;
  b.link.Send(Text(4 * 128));
  const Millis air{4 * (128 + 18) * 8 * 1000 / 1200};
  b.Run(params.frack + air - Millis(100));
  EXPECT_TRUE(b.Sent(Ax25Type::RR).empty());
  b.Run(Millis(200));
  EXPECT_EQ(b.Sent(Ax25Type::RR).size(), 1u);
}

TEST(Ax25LinkTest, AnIdleLinkIsPolledAfterCheck) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  b.Run(b.link.Params().check - Millis(1000));
  EXPECT_TRUE(b.Sent(Ax25Type::RR).empty());
  b.Run(Millis(2000));
  ASSERT_EQ(b.Sent(Ax25Type::RR).size(), 1u);
  EXPECT_EQ(b.link.LinkState(), State::Connected);
}

TEST(Ax25LinkTest, ABusyFarEndHoldsUsUntilItIsClear) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  b.peer.busy = true;
  const std::string text = Text(8 * 128);
  b.link.Send(text);
  b.Run(Millis(60000));
  // The first window went out and was refused; while busy only polls follow.
  EXPECT_EQ(b.Sent(Ax25Type::I).size(), 4u);
  EXPECT_GT(b.Sent(Ax25Type::RR).size(), 3u);
  EXPECT_EQ(b.link.LinkState(), State::Connected);  // a busy station that answers is no retry-out
  b.peer.busy = false;
  ASSERT_TRUE(b.RunUntil([&] { return b.link.Unacknowledged() == 0; }));
  EXPECT_EQ(b.peer.received, text);
}

TEST(Ax25LinkTest, OurReceiveBoundSendsRnrAndAsksAgainWhenRead) {
  Ax25Params params = test::BenchParams();
  params.receiveBound = 300;
  Ax25Bench b(params);
  ASSERT_TRUE(b.ConnectPeer());
  const std::string text = Text(6 * 128);
  b.peer.SendText(text.substr(0, 3 * 128));
  b.Run(Millis(1000));
  b.link.SetUnread(b.received.size());
  b.Run(Millis(0));
  EXPECT_EQ(b.sent.back().type, Ax25Type::RNR);
  b.peer.SendText(text.substr(3 * 128));
  b.Run(Millis(1000));
  EXPECT_EQ(b.received.size(), 3u * 128);  // thrown away while busy
  b.link.SetUnread(0);
  b.Run(Millis(1000));
  EXPECT_EQ(b.Sent(Ax25Type::REJ).size(), 1u);
  EXPECT_EQ(b.received, text);
}

TEST(Ax25LinkTest, ADuplicateIFrameIsNotTakenTwice) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  b.peer.SendText("once\r");
  b.peer.outbox.push_back(b.peer.outbox.back());
  b.Run(Millis(2000));
  EXPECT_EQ(b.received, "once\r");
  EXPECT_EQ(b.link.LinkState(), State::Connected);
}

TEST(Ax25LinkTest, AnNrOutsideTheWindowIsIgnored) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  b.peer.vr = 3;  // acknowledges three frames we never sent
  b.peer.SendText("bad\r");
  b.Run(Millis(1000));
  EXPECT_EQ(b.received, "");
  b.peer.vr = 0;
  b.peer.vs = 0;
  b.peer.SendText("good\r");
  b.Run(Millis(1000));
  EXPECT_EQ(b.received, "good\r");
  EXPECT_EQ(b.link.LinkState(), State::Connected);
}

TEST(Ax25LinkTest, RetryOutWhenTheFarEndIsGone) {
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "connected" : "calling");
    Ax25Bench b;
    if (connected) {
      ASSERT_TRUE(b.ConnectPeer());
      b.peer.mute = true;
      b.link.Send("hello\r");
    } else {
      b.peer.mute = true;
      b.link.Connect("JA1BBS", {});
    }
    const Millis start = b.env.clock.Monotonic();
    ASSERT_TRUE(b.RunUntil([&] { return b.downs == 1; }));
    EXPECT_EQ(b.downReason, "DISCONNECTED RETRYOUT With JA1BBS");
    EXPECT_FALSE(b.downAsked);
    const int retry = b.link.Params().retry;
    // The first try and RETRY more, each after T1 (calling: after the DISC's T1).
    EXPECT_EQ(b.env.clock.Monotonic() - start,
              b.link.Params().frack * (retry + (connected ? 1 : 2)));
    if (connected)
      EXPECT_EQ(b.Sent(Ax25Type::RR).size(), static_cast<size_t>(retry));
    else
      EXPECT_EQ(b.Sent(Ax25Type::SABM).size(), static_cast<size_t>(retry + 1));
  }
}

TEST(Ax25LinkTest, FrmrEndsTheLinkWithTheReason) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  b.peer.frmr = true;
  b.link.Send("x\r");
  ASSERT_TRUE(b.RunUntil([&] { return b.downs == 1; }));
  EXPECT_EQ(b.downReason, "DISCONNECTED FRMR With JA1BBS");
  EXPECT_EQ(b.sent.back().type, Ax25Type::DISC);
}

TEST(Ax25LinkTest, TheFarEndsDiscInTheMiddleOfAMessage) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer());
  const std::string part = Text(300);
  b.peer.SendText(part);
  b.peer.Disconnect();
  ASSERT_TRUE(b.RunUntil([&] { return b.downs == 1; }));
  // What arrived before the DISC is handed up first, then the end.
  EXPECT_EQ(b.received, part);
  EXPECT_EQ(b.receivedAtDown, part.size());
  EXPECT_EQ(b.downReason, "DISCONNECTED From Station JA1BBS");
  EXPECT_FALSE(b.downAsked);
  EXPECT_EQ(b.sent.back().type, Ax25Type::UA);
}

TEST(Ax25LinkTest, ADigipeaterPathBothWays) {
  Ax25Bench b;
  ASSERT_TRUE(b.ConnectPeer({"RELAY", "WIDE2-2"}));
  const Ax25Frame sabm = b.Sent(Ax25Type::SABM).at(0);
  ASSERT_EQ(sabm.via.size(), 2u);
  EXPECT_EQ(sabm.via[0].Text(), "RELAY");
  EXPECT_EQ(sabm.via[1].Text(), "WIDE2-2");
  EXPECT_FALSE(sabm.via[0].bit || sabm.via[1].bit);
  // The answers came back over the reversed path, repeated.
  ASSERT_EQ(b.peer.pathBack.size(), 2u);
  EXPECT_EQ(b.peer.pathBack[0].Text(), "WIDE2-2");

  // A copy heard before a digipeater repeated it is not ours yet.
  b.peer.SendText("early\r");
  b.peer.outbox.back().via[1].bit = false;
  b.Run(Millis(1000));
  EXPECT_EQ(b.received, "");

  // T1 covers the way there and back through both digipeaters: five times FRACK.
  b.peer.mute = true;
  b.link.Send("x\r");
  const size_t before = b.sent.size();
  b.Run(b.link.Params().frack * 5 - Millis(100));
  EXPECT_EQ(b.sent.size(), before + 1);  // the I frame, no poll yet
  b.Run(Millis(200));
  EXPECT_EQ(b.sent.back().type, Ax25Type::RR);
  EXPECT_EQ(b.sent.back().via.size(), 2u);
}

TEST(Ax25LinkTest, AStationCallingUsIsAnsweredAndAnotherWhileBusyRefused) {
  Ax25Bench b;
  b.peer.ours = *ParseCall("JA1ABC");
  // A poll for a link we do not have is answered DM, to the station that sent it.
  Ax25Frame poll;
  poll.dest = b.peer.ours;
  poll.src = *ParseCall("JA1XYZ");
  poll.type = Ax25Type::RR;
  poll.pf = true;
  b.link.Receive(poll);
  b.Run(Millis(0));
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(MonitorLine(b.sent[0]), "JA1ABC>JA1XYZ: <DM R F>");
  Ax25Frame sabm;
  sabm.dest = b.peer.ours;
  sabm.src = b.peer.call;
  sabm.type = Ax25Type::SABM;
  sabm.pf = true;
  b.peer.connected = true;
  b.peer.outbox.push_back(sabm);
  b.Run(Millis(500));
  EXPECT_EQ(b.connectedTo, "JA1BBS");
  EXPECT_EQ(b.sent.back().type, Ax25Type::UA);
  sabm.src = *ParseCall("JA1XYZ");
  b.link.Receive(sabm);
  b.Run(Millis(500));
  EXPECT_EQ(b.sent.back().type, Ax25Type::DM);
  EXPECT_EQ(b.sent.back().dest.Text(), "JA1XYZ");
  EXPECT_EQ(b.link.LinkState(), State::Connected);
}

}  // namespace
}  // namespace vxq

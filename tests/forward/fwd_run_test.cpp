// The forwarding exchange end to end over a pseudo-terminal against the scripted BBS: offers,
// the messages the BBS forwards, every failure point before the receiving, and what a
// faulty or hostile BBS can send.
#include "forward/fwd_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "autopilot/auto_timer.h"
#include "config/profile.h"
#include "core/monitor.h"
#include "core/paths.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "forward/forward_fixture.h"
#include "store/history_files.h"

namespace vxq {
namespace {

using namespace test;

constexpr long kMinuteMs = 60000;

std::vector<std::string> InfoTexts(const FakeUi& ui) {
  std::vector<std::string> texts;
  for (const auto& [panel, text] : ui.panelHistory)
    if (panel == Panel::Info && (texts.empty() || texts.back() != text)) texts.push_back(text);
  return texts;
}

TEST_F(ForwardTest, OffersAreSentOrRefusedAndEveryOfferedMessageIsMarked) {
  Own(12, "B$", "ALL", "WW", "Bulletin forwarded by the client", "12_JA1ABC",
      "From: JA1ABC\r\nSubject: Bulletin forwarded by the client\r\n\r\nForwarded text.\r\n");
  Own(13, "P ", "JA1DEF", "JA1BBS", "Personal via forward", "", "Text of the mail.\r\n");
  Own(14, "B$H", "ALL", "WW", "held", "14_JA1ABC", "x\r\n");
  Own(15, "BF", "ALL", "WW", "already sent", "15_JA1ABC", "x\r\n");
  Own(16, "P K", "JA1DEF", "", "deleted", "", "x\r\n");
  ScriptedPeer& peer = Bbs({
      Expect("SB ALL @ WW < JA1ABC $12_JA1ABC"),
      Send("OK "),  // FBB's acceptance has a trailing blank
      Expect("Bulletin forwarded by the client"), Expect("From: JA1ABC"),
      Expect("Subject: Bulletin forwarded by the client"), Expect(""), Expect("Forwarded text."),
      Expect(kCtrlZ), Send(">"), Expect("SP JA1DEF @ JA1BBS < JA1ABC"),
      Send("N - BID"),  // FBB's refusal; no title or text may follow
      Send(">"), Expect("F>"),
      Drop()  // nothing queued: FBB hangs up at once
  });

  EXPECT_EQ(Run(), FwdEnd::Normal);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  EXPECT_EQ(Table()[1].Status, "BF");
  EXPECT_EQ(Table()[2].Status, "PF") << "refused, but offered";
  EXPECT_EQ(Table()[3].Status, "B$H");
  EXPECT_EQ(Table()[5].Status, "P K");
  EXPECT_TRUE(Received(5).empty());
  EXPECT_FALSE(AppState().ComActive);

  // The title is logged; the text is neither logged nor shown.
  EXPECT_TRUE(Logged("SEND>Bulletin forwarded by the client\r"));
  EXPECT_FALSE(Logged("Forwarded text."));
  EXPECT_EQ(Monitor().Text().find("Forwarded text."), std::string::npos);
  EXPECT_EQ(InfoTexts(f.env.ui), (std::vector<std::string>{ToSjis("ＦＷＤ転送 コネクト中"),
                                                           "",
                                                           ToSjis("通信回線オープン"),
                                                           ToSjis("[受信待ち] Callsign"),
                                                           ToSjis("[送信中] JA1ABC"),
                                                           ToSjis("[受信待ち] Password"),
                                                           ToSjis("[送信中] ********"),
                                                           ToSjis("コネクト成功"),
                                                           ToSjis("ＦＷＤ転送 ＳＩＤ受信待ち"),
                                                           ToSjis("ＦＷＤ転送 プロンプト待ち"),
                                                           ToSjis("ＦＷＤ転送 ＳＩＤ送信"),
                                                           ToSjis("ＦＷＤ転送 プロンプト待ち"),
                                                           ToSjis("ＦＷＤ転送 送信コマンド送信"),
                                                           ToSjis("ＦＷＤ転送 OK/NO待ち"),
                                                           ToSjis("ＦＷＤ転送 メッセージ送信"),
                                                           ToSjis("ＦＷＤ転送 プロンプト待ち"),
                                                           ToSjis("ＦＷＤ転送 送信コマンド送信"),
                                                           ToSjis("ＦＷＤ転送 OK/NO待ち"),
                                                           ToSjis("ＦＷＤ転送 プロンプト待ち"),
                                                           ToSjis("ＦＷＤ転送 受信中"),
                                                           ToSjis("非通信中")}));
  // The four message panels are empty again after the offers.
  for (Panel p : {Panel::ToField, Panel::Atbbs, Panel::Call, Panel::Title})
    EXPECT_EQ(f.env.ui.panels[p], "");
}

TEST_F(ForwardTest, MessagesOfTheBbsAreStoredOrRefusedByBid) {
  AppSettings().RcvTimeOut = 1;
  FileDataBaseAdd(UserFile(kBidFile), "101_JA1BBS");  // read earlier by an AutoPilot run
  PeerScript rest{Expect("F>"), Send("SP JA1ABC < JA1DEF"), Expect("OK")};
  // From FBB transcript 05: a personal message has no "@" and no "$MID" for our SID.
  Append(rest, FbbSends("Second personal", {"R:261220/0450Z @:JA1BBS.JA.ASIA #:105 [Tokyo]", "",
                                            "Addressed SP JA1ABC @ JA1BBS."}));
  Append(rest, {Expect("F>"), Send("SB ALL @ WW < JA1DEF $101_JA1BBS"), Expect("NO"), Expect("F>"),
                Send("Sb all @ ww < ja1def $NET2_JA1DEF"), Expect("OK")});
  Append(rest,
         FbbSends("Bulletin with own BID", {"The S line carried $NET2_JA1DEF.", "last words\x1a"}));
  // The same bulletin again (another route): now known.
  Append(rest, {Expect("F>"), Send("SB ALL @ WW < JA1XYZ $NET2_JA1DEF"), Expect("NO")});
  Append(rest, {Expect("F>"), Send("SB QST  @JPN   < JA1DEF"), Expect("OK")});
  Append(rest, FbbSends("", {"line", "type /EX on a line of its own"}, "/EXIT"));
  Append(rest, {Expect("F>"), Send("FQ")});
  ScriptedPeer& peer = Bbs(rest);

  EXPECT_EQ(Run(), FwdEnd::Normal);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  const auto got = Received(0);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Status, "PF");
  EXPECT_EQ(got[0].To, "JA1ABC");
  EXPECT_EQ(got[0].AtBbs, "");
  EXPECT_EQ(got[0].From, "JA1DEF");
  EXPECT_EQ(got[0].Title, "Second personal");
  EXPECT_EQ(got[0].Bid, "");
  EXPECT_EQ(
      f.env.Read(got[0].Number),
      "R:261220/0450Z @:JA1BBS.JA.ASIA #:105 [Tokyo]\r\n\r\nAddressed SP JA1ABC @ JA1BBS.\r\n");

  EXPECT_EQ(got[1].Status, "BF") << "type letter and fields upper-cased";
  EXPECT_EQ(got[1].To, "ALL");
  EXPECT_EQ(got[1].AtBbs, "WW");
  EXPECT_EQ(got[1].From, "JA1DEF");
  EXPECT_EQ(got[1].Bid, "NET2_JA1DEF");
  // The line with a Ctrl-Z ends the text and is dropped with what came before the Ctrl-Z.
  EXPECT_EQ(f.env.Read(got[1].Number), "The S line carried $NET2_JA1DEF.\r\n");
  EXPECT_EQ(FileBidScan("NET2_JA1DEF"), -1) << "a received BID is known from now on";

  // "@JPN" is not the marker "@": no @BBS. An empty title line gives an empty title. A line
  // beginning with "/EX" ends the text; one with "/EX" inside is text.
  EXPECT_EQ(got[2].To, "QST");
  EXPECT_EQ(got[2].AtBbs, "");
  EXPECT_EQ(got[2].Title, "");
  EXPECT_EQ(f.env.Read(got[2].Number), "line\r\ntype /EX on a line of its own\r\n");
  EXPECT_TRUE(Logged("SEND>NO\r"));
}

// A full store takes no offer: no "OK", the BBS keeps the message, and the panel says why.
TEST_F(ForwardTest, FullStoreTakesNoOfferAndSaysWhy) {
  std::string index;
  for (int n = 1; n <= 2520; ++n)
    index += std::to_string(n) + "\tTXT\tNON\tBF\t4\tALL\tJPN\tJA2ABC\t261220\t1234\t\tt\r\n";
  f.env.Write("FILE.IDX", index);
  ScriptedPeer& peer = Bbs({Expect("F>"), Send("SB ALL @ WW < JA1DEF $NET3_JA1DEF")});
  EXPECT_EQ(Run(), FwdEnd::ReceiveFailed);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  EXPECT_EQ(f.env.Read("FILE.IDX"), index);
  EXPECT_NE(f.env.ui.panels[Panel::Info].find(ToSjis("2520 件に達しているため記録できません")),
            std::string::npos)
      << f.env.ui.panels[Panel::Info];
}

TEST_F(ForwardTest, SlashExEndsTheTextAndLinesComeInPieces) {
  // A slow radio link pauses inside lines: the command, the title and a text line come in
  // pieces a few seconds apart and are joined.
  ScriptedPeer& peer =
      Bbs({Expect("F>"), SendRaw("SB ALL @ JPN < JA1DEF"), Delay(3000), SendRaw(" $77_JA1DEF\r\n"),
           Expect("OK"), SendRaw("T"), Delay(2000), Send("itle"), SendRaw("first "), Delay(2000),
           Send("line"), SendRaw("/E"), Delay(2000), Send("X"), Expect("F>"), Drop()});
  EXPECT_EQ(Run(), FwdEnd::Normal);
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  const auto got = Received(0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Bid, "77_JA1DEF");
  EXPECT_EQ(got[0].Title, "Title");
  EXPECT_EQ(f.env.Read(got[0].Number), "first line\r\n");
}

TEST_F(ForwardTest, TextLineWithoutEndGoesToTheFileInPartsAndIsStoredWhole) {
  // 40 000 bytes of line noise without a line end, then a pause: the client must not hold
  // them (an endless stream would fill the memory), so they are in "RCV.TXT" during the pause.
  const std::string noise(40000, 'x');
  ScriptedPeer& peer =
      Bbs({Expect("F>"), Send("SB ALL @ WW < JA1DEF $9_JA1DEF"), Expect("OK"), Send("Noise"),
           SendRaw(noise), Delay(5000), Send(""), Send("/EX"), Expect("F>"), Drop()});
  struct Watch {
    ScriptedPeer* peer;
    std::string path;
    bool partWritten = false;  // a part of the line, and not yet all of it
    static void Hook(void* self) {
      auto* w = static_cast<Watch*>(self);
      w->peer->Step();
      std::error_code ec;
      const uintmax_t size = std::filesystem::file_size(w->path, ec);
      if (!ec && size >= 32768 && size < 40000) w->partWritten = true;
    }
  } watch{&peer, PathJoin(AppState().ProgramDir, kRcvFileName)};
  f.env.pump.SetHook(&Watch::Hook, &watch);
  EXPECT_EQ(Run(), FwdEnd::Normal);
  EXPECT_TRUE(watch.partWritten);
  const auto got = Received(0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(f.env.Read(got[0].Number), noise + "\r\n");
}

// Each failure point before the receiving drops the link quietly: no message box, no error
// line, and the message being offered keeps its outgoing mark.
struct FailureCase {
  const char* name;
  int reached;                // 0: silent after the login, 1: after the SID, 2: after ours
  std::vector<PeerStep> bbs;  // then, after FBB's ">"
  bool titleSent = false;     // whether the BBS got as far as the title
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailurePointTest : public ForwardTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailurePointTest, DropsTheLinkWithinTheReceiveTimeOut) {
  const FailureCase& c = GetParam();
  Own(12, "B$", "ALL", "WW", "Title", "12_JA1ABC", "one\r\n");
  f.env.Write(kConnectScriptName, "R\r\nCallsign\r\nS\r\nJA1ABC\r\n");
  PeerScript s = WakeLines();
  Append(s, {SendRaw("Callsign : "), Expect("JA1ABC")});
  if (c.reached >= 1) Append(s, {Send(kMblSid)});
  if (c.reached >= 2) Append(s, {Send("(1) JA1BBS BBS>"), Expect("[VXQ-4.3-$]")});
  if (!c.bbs.empty()) Append(s, {Send(">")});
  Append(s, c.bbs);
  f.PeerOnPty(s);

  EXPECT_EQ(Run(), FwdEnd::LinkFailed);
  EXPECT_TRUE(f.peer->Done() && f.peer->Failures().empty()) << f.peer->Report();
  EXPECT_EQ(Table()[1].Status, "B$");
  const auto& lines = f.peer->BbsLines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Title") != lines.end(), c.titleSent);
  EXPECT_TRUE(f.env.ui.boxes.empty());
  EXPECT_FALSE(Logged("FWD>Error"));
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_FALSE(f.env.ui.stopEnabled);
  EXPECT_LE(f.Elapsed(), 2 * 3 * kMinuteMs + 5000) << "bounded by the receive time-out";
}

const std::string kOffer = "SB ALL @ WW < JA1ABC $12_JA1ABC";

INSTANTIATE_TEST_SUITE_P(
    BeforeTheReceiving, FailurePointTest,
    ::testing::Values(
        FailureCase{"NoSid", 0, {}}, FailureCase{"SidButNoPrompt", 1, {}},
        FailureCase{"NoPromptAfterOurSid", 2, {}},
        FailureCase{"HangUpBeforeTheAnswer", 2, {Expect(kOffer), Drop()}},
        // A silent BBS has not accepted: the text must not go out.
        FailureCase{"SilenceInsteadOfAnAnswer", 2, {Expect(kOffer)}},
        FailureCase{
            "HangUpDuringTheText", 2, {Expect(kOffer), Send("OK "), Expect("Title"), Drop()}, true},
        FailureCase{"NoPromptAfterTheText",
                    2,
                    {Expect(kOffer), Send("OK "), Expect("Title"), Expect("one"), Expect(kCtrlZ)},
                    true},
        FailureCase{"NoPromptAfterARefusal", 2, {Expect(kOffer), Send("NO"), Send("no prompt")}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// What a faulty or hostile BBS can send after "F>": each is handled without storing a
// part of a message or a field that would break the index.
TEST_F(ForwardTest, ControlCharactersInTheCommandAreRefused) {
  Bbs({Expect("F>"), SendRaw("SB ALL @ WW < JA1DEF $BID\x01X\r\n"), Expect("NO"), Expect("F>"),
       SendRaw("SB ALL @ W\tW < JA1DEF\r\n"), Expect("NO"), Expect("F>"), Drop()});
  EXPECT_EQ(Run(), FwdEnd::Normal);
  EXPECT_TRUE(f.peer->Done() && f.peer->Failures().empty()) << f.peer->Report();
  EXPECT_TRUE(Received(0).empty());
  EXPECT_TRUE(Logged(ToSjis("FWD>制御文字を含む送信コマンドを拒否しました")));
}

// A type the store does not know is refused before the text comes, not failed after it.
TEST_F(ForwardTest, CommandOfAnUnknownTypeIsRefused) {
  Bbs({Expect("F>"), SendRaw("S ALL @ WW < JA1DEF\r\n"), Expect("NO"), Expect("F>"),
       SendRaw("S1 ALL @ WW < JA1DEF\r\n"), Expect("NO"), Expect("F>"), Drop()});
  EXPECT_EQ(Run(), FwdEnd::Normal);
  EXPECT_TRUE(f.peer->Done() && f.peer->Failures().empty()) << f.peer->Report();
  EXPECT_TRUE(Received(0).empty());
  EXPECT_TRUE(
      Logged(ToSjis("FWD>種別の分からない送信コマンドを拒否しました: S ALL @ WW < JA1DEF")));
}

TEST_F(ForwardTest, MoreThanTwentyOneWordsIsAnErrorOfTheExchange) {
  std::string command = "SB ALL @ WW < JA1DEF $1_JA1DEF";  // 7 words
  for (int words = 7; words < 22; ++words) command += " w";
  Bbs({Expect("F>"), Send(command), Delay(1000)});
  EXPECT_EQ(Run(), FwdEnd::Error);
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].text,
            ToSjis("FWD転送中にエラーが発生しました。\r\n通信を強制終了します"));
  EXPECT_EQ(f.env.ui.boxes[0].icon, BoxIcon::Exclamation);
  EXPECT_EQ(f.env.ui.boxes[0].title, "VXQ-NEWS");
  EXPECT_TRUE(Logged("FWD>Error 9:100\r\n"));
  EXPECT_TRUE(Received(0).empty());
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_NE(f.peer->Raw().find("F>\r"), std::string::npos);
  EXPECT_EQ(f.peer->Raw().find("OK\r"), std::string::npos);
}

TEST_F(ForwardTest, TextWithoutItsEndIsNotStoredAndIsTakenNextTime) {
  const std::vector<PeerStep> offer = {Expect("F>"), Send("SB ALL @ WW < JA1DEF $9_JA1DEF"),
                                       Expect("OK"), Send("Cut short"), Send("line 1")};
  struct Case {
    const char* name;
    std::vector<PeerStep> end;
  };
  for (const Case& c : {Case{"the BBS falls silent", {}}, Case{"the link drops", {Drop()}},
                        Case{"a command that never ends", {}}}) {
    SCOPED_TRACE(c.name);
    std::vector<PeerStep> steps = offer;
    if (std::string(c.name) == "a command that never ends")
      steps = {Expect("F>"), SendRaw("SB ALL @ WW < JA1DEF")};
    Append(steps, c.end);
    Bbs(steps);
    const long before = f.Elapsed();
    EXPECT_EQ(Run(), FwdEnd::ReceiveFailed);
    EXPECT_TRUE(Received(0).empty());
    EXPECT_EQ(FileBidScan("9_JA1DEF"), 0);
    EXPECT_LE(f.Elapsed() - before, 2 * 3 * kMinuteMs) << "bounded by the receive time-out";
    f.line->ComClose();
  }
  // The next exchange: the BBS offers it again and it is taken whole.
  std::vector<PeerStep> again = {Expect("F>"), Send("SB ALL @ WW < JA1DEF $9_JA1DEF"),
                                 Expect("OK")};
  Append(again, FbbSends("Cut short", {"line 1", "line 2"}));
  Append(again, {Expect("F>"), Drop()});
  Bbs(again);
  EXPECT_EQ(Run(), FwdEnd::Normal);
  ASSERT_EQ(Received(0).size(), 1u);
  EXPECT_EQ(f.env.Read(Received(0)[0].Number), "line 1\r\nline 2\r\n");
}

// A partner that never lets go: each bound ends the exchange through its failure path,
// stores nothing half, and says why.
TEST_F(ForwardTest, APartnerThatNeverLetsGoIsBounded) {
  // The same BID offered again and again: "NO" each time, the end at the third repeat.
  std::vector<PeerStep> again{Expect("F>"), Send("SB ALL @ WW < JA1DEF $9_JA1DEF"), Expect("OK")};
  Append(again, FbbSends("Title", {"text"}));
  for (int i = 0; i < 3; ++i)
    Append(again, {Expect("F>"), Send("SB ALL @ WW < JA1DEF $9_JA1DEF"), Expect("NO")});
  Bbs(again);
  EXPECT_EQ(Run(), FwdEnd::ReceiveFailed);
  EXPECT_TRUE(f.peer->Done()) << f.peer->Report();
  EXPECT_EQ(Received(0).size(), 1u);
  EXPECT_NE(RunFailureText(LastRunFailure()).find(ToSjis("繰り返し")), std::string::npos);

  // A text that never ends: past Config MaxMessageKB nothing of it is stored.
  WritePrivateProfileString("Config", "MaxMessageKB", "1", AppState().SettingsPath);
  std::vector<PeerStep> endless{Expect("F>"), Send("SB ALL @ WW < JA1DEF $10_JA1DEF"), Expect("OK"),
                                Send("Endless")};
  for (int i = 0; i < 40; ++i) endless.push_back(Send(std::string(60, 'x')));
  Bbs(endless);
  EXPECT_EQ(Run(), FwdEnd::ReceiveFailed);
  EXPECT_EQ(Received(0).size(), 1u) << "only the bulletin of the first exchange";
  EXPECT_NE(f.env.Read("LOG.TXT").find(ToSjis("FWD>メッセージが長すぎます")), std::string::npos);

  // A partner that drips a byte now and then: the AutoPilot time limit ends it too.
  TimerPump pump(f.env.pump);
  InstallServices(nullptr, nullptr, &pump);
  AppSettings().TimeLimit = 2;
  std::vector<PeerStep> drip{Expect("F>"), Send("SB ALL @ WW < JA1DEF $11_JA1DEF"), Expect("OK"),
                             Send("Dripping")};
  for (int i = 0; i < 20; ++i) Append(drip, {SendRaw("x"), Delay(30000)});
  Bbs(drip);
  EXPECT_NE(Run(), FwdEnd::Normal);
  EXPECT_LT(f.Elapsed(), 4 * kMinuteMs);
  EXPECT_EQ(LastRunFailure().step, ToSjis("時間制限"));
  EXPECT_EQ(Received(0).size(), 1u);
  AppSettings().TimeLimit = -1;
  ResetAutoTimer();
}

TEST_F(ForwardTest, AbortButtonEndsTheExchangeAtItsNextWait) {
  ScriptedPeer& peer =
      Bbs({Expect("F>"), Send("SB ALL @ WW < JA1DEF $9_JA1DEF"), Expect("OK"), Send("Title")});
  // The operation panel's abort closes the port from a window event during a wait.
  struct Abort {
    ScriptedPeer* peer;
    static void Hook(void* self) {
      auto* a = static_cast<Abort*>(self);
      a->peer->Step();
      if (a->peer->Done() && AppState().ComActive) LineInUse()->ComClose();
    }
  } abort{&peer};
  f.env.pump.SetHook(&Abort::Hook, &abort);
  EXPECT_EQ(Run(), FwdEnd::ReceiveFailed);
  EXPECT_LT(f.Elapsed(), kMinuteMs);
  EXPECT_TRUE(Received(0).empty());
  EXPECT_FALSE(AppState().ComOpen);
}

TEST_F(ForwardTest, FileErrorsEndTheExchangeWithTheErrorReport) {
  // An own message whose file has gone: reported, not offered as sent.
  Own(12, "B$", "ALL", "WW", "Title", "12_JA1ABC", "one\r\n");
  std::filesystem::remove(f.env.Path("12"));
  Bbs({Expect("SB ALL @ WW < JA1ABC $12_JA1ABC"), Send("OK "), Expect("Title"), Delay(1000)});
  EXPECT_EQ(Run(), FwdEnd::Error);
  EXPECT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_TRUE(Logged("FWD>Error 2:300\r\n"));
  EXPECT_EQ(Table()[1].Status, "B$");
  EXPECT_NE(f.env.Read("ERROR.LOG").find("FWD"), std::string::npos);

  // A message that cannot be stored (the message directory is gone).
  Table().Clear();
  f.env.ui.boxes.clear();
  AppSettings().MsgDir = f.env.Path("missing");
  std::vector<PeerStep> rest = {Expect("F>"), Send("SB ALL @ WW < JA1DEF $5_JA1DEF"), Expect("OK")};
  Append(rest, FbbSends("t", {"x"}));
  Append(rest, {Delay(1000)});
  Bbs(rest);
  EXPECT_EQ(Run(), FwdEnd::Error);
  EXPECT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_TRUE(Logged(":160\r\n"));
  EXPECT_EQ(FileBidScan("5_JA1DEF"), 0);
}

TEST_F(ForwardTest, TerminalWindowHoldingTheLineStopsTheExchange) {
  AppState().TermBusy = true;
  EXPECT_EQ(FwdExchange(), FwdEnd::Busy);
  EXPECT_FALSE(AppState().ComOpen);
  EXPECT_TRUE(f.env.ui.panelHistory.empty());
}

TEST_F(ForwardTest, ConnectFailureSwitchesTheIndicatorsOffAndSaysWhy) {
  AppSettings().Device = "/dev/vxq-no-such-tty";
  EXPECT_EQ(FwdExchange(), FwdEnd::ConnectFailed);
  const std::vector<std::string> info = InfoTexts(f.env.ui);
  EXPECT_NE(std::find(info.begin(), info.end(), ToSjis("非通信中")), info.end());
  EXPECT_EQ(info.back(), RunFailureText(LastRunFailure()));
  EXPECT_EQ(LastRunFailure().step, ToSjis("回線オープン"));
  EXPECT_FALSE(f.env.ui.stopEnabled);
}

}  // namespace
}  // namespace vxq

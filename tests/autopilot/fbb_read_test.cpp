// Reads from a BBS of the "FBB 7" kind, with the replies FBB 7.0.11 gave a plain user on
// loopback (tests/data/fbb): the read ends at FBB's own end line or the listed size, never at a
// prompt quoted in the text however long the line pauses after it; FBB's notices are logged,
// not stored; a reply that is not the message asked for is not stored.
#include "autopilot/auto_run.h"
#include "autopilot/fbb_fixture.h"
#include "core/monitor.h"
#include "core/run_failure.h"

namespace vxq {
namespace {

using namespace test;

class FbbReadTest : public FbbKindTest {};

TEST_F(FbbReadTest, APauseAtAnyByteOfTheReplyNeitherCutsNorShiftsAText) {
  // The text quotes the prompt in its second line. A pause longer than any prompt guard (a
  // radio turnaround) at each byte offset of the reply: each message keeps its own text.
  const std::string reply = Data("read_quoted_prompt.txt");
  ASSERT_NE(reply.find("Type H at\r\n(1) JA1BBS BBS (H for help) >\r\n"), std::string::npos);
  const std::string next = Reply(105, "Small");
  for (size_t k = 1; k < reply.size(); ++k) {
    SCOPED_TRACE(k);
    Table().Clear();
    f.env.Write("READNEXT.TXT", Reserved({small, quoted}));
    PeerScript s = PlainLogin();
    Append(s, {Expect("R 101"), SendRaw(reply.substr(0, k)), Delay(4000), SendRaw(reply.substr(k)),
               Expect("R 105"), SendRaw(next)});
    Append(s, EmptyWindowAndBye());
    f.PeerOnPty(s);
    ASSERT_TRUE(Auto(*f.line)) << f.env.Read("LOG.TXT");
    ASSERT_EQ(StoredText(1), StoredPart(reply));
    ASSERT_EQ(StoredText(0), StoredPart(next));
    ASSERT_FALSE(f.env.Exists("READNEXT.TXT"));
  }
  const std::vector<std::string> log = RunLog();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      ToSjis("ＢＢＳのお知らせ ") + "\"You have 1 new (unread) message(s).\""),
            log.end())
      << "the notice is logged, not stored";
}

TEST_F(FbbReadTest, ATextShorterThanItsListedSizeEndsAtFbbsEndLine) {
  // FBB counts a forwarded message's R: lines in its size but shows them as one "Path:" line:
  // 123 bytes listed, 53 shown. Its end line ends the read.
  const std::string reply = Data("read_forwarded.txt");
  f.env.Write("READNEXT.TXT",
              Reserved({"101    B$     123 ALL   @WW     JA1XYZ 0102/1341 Forwarded in"}));
  PeerScript s = PlainLogin();
  Append(s, {Expect("R 101"), SendRaw(reply)});
  Append(s, EmptyWindowAndBye());
  f.PeerOnPty(s);
  const long start = f.Elapsed();
  EXPECT_TRUE(Auto(*f.line)) << f.env.Read("LOG.TXT");
  EXPECT_LT(f.Elapsed() - start, 10000) << "no receive time-out waited for";
  EXPECT_EQ(StoredText(0), StoredPart(reply));
  ExpectPeerDone();
}

TEST_F(FbbReadTest, RepliesThatAreNotTheMessageAskedFor) {
  struct {
    const char* why;
    std::string reply;
    bool runGoesOn;  // the line is dropped from the reservations and the next one is read
  } cases[] = {
      {"killed since it was listed", Data("read_missing.txt"), true},
      {"the rest of another text", "Weekly net on 145.000 MHz.\r\n" + Reply(101, "x"), false},
      {"another message", Reply(103, "x"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Table().Clear();
    f.env.Write("READNEXT.TXT", Reserved({small, quoted}));
    PeerScript s = PlainLogin();
    Append(s, {Expect("R 101"), SendRaw(c.reply)});
    if (c.runGoesOn) {
      Append(s, {Expect("R 105"), SendRaw(Reply(105, "Small"))});
      Append(s, EmptyWindowAndBye());
    }
    f.PeerOnPty(s);
    EXPECT_EQ(Auto(*f.line), c.runGoesOn) << f.env.Read("LOG.TXT");
    EXPECT_EQ(Table().Count(), c.runGoesOn ? 2 : 1) << "nothing of it is stored";
    if (c.runGoesOn) {
      EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));
    } else {
      EXPECT_EQ(f.env.Read("READNEXT.TXT"), Reserved({small}) + quoted + "\r\n");
      EXPECT_NE(RunFailureText(LastRunFailure()).find("101"), std::string::npos)
          << RunFailureText(LastRunFailure());
    }
  }
}

TEST_F(FbbReadTest, AMessageOverMaxMessageKBIsNotReadAndTheRunGoesOn) {
  WritePrivateProfileString("Config", "MaxMessageKB", "100", AppState().SettingsPath);
  const std::string big = "102    B$L  113600 ALL   @WW     JA1DEF 0102/1336 Big";
  f.env.Write("READNEXT.TXT", Reserved({small, big}));
  PeerScript s = PlainLogin();
  Append(s, {Expect("R 105"), SendRaw(Reply(105, "Small"))});
  Append(s, EmptyWindowAndBye());
  f.PeerOnPty(s);
  EXPECT_TRUE(Auto(*f.line)) << f.env.Read("LOG.TXT");
  EXPECT_EQ(Table().Count(), 2);
  EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));
  const std::vector<std::string> log = RunLog();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      ToSjis("メッセージが大きすぎるため読みません ") + "102 111 KB"),
            log.end());
  EXPECT_NE(Monitor().Text().find("MaxMessageKB"), std::string::npos);
  const std::vector<std::string> info = InfoTexts();
  EXPECT_NE(std::find(info.begin(), info.end(),
                      ToSjis("オートパイロット 大きすぎるメッセージを飛ばしました 102 (111 KB)")),
            info.end());
  ExpectPeerDone();
}

// Without a kind that knows its end and without a listed size, only the prompt guard tells a
// quoted prompt from the real one: behind a TNC it must last a radio turnaround, not a TCP
// segment's time.
TEST_F(FbbReadTest, BehindATncTheGuardLastsARadioTurnaround) {
  Key("RBBS", "Other");
  Key("SizeColum", "0");
  AppSettings().Link = "TNC";
  f.env.Write(kConnectScriptName,
              "S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\nR\r\nCallsign :\r\nS\r\nJA1ABC\r\nR\r\n"
              "Password :\r\nS\r\nabc123\r\n");
  f.env.Write("READNEXT.TXT", Reserved({quoted}));
  const std::string reply = Data("read_quoted_prompt.txt");
  const size_t cut = reply.find(">\r\n") + 3;  // just after the quoted prompt
  PeerScript s = PlainLogin();
  s.erase(s.begin(), s.begin() + 3);  // no wake-up lines behind a TNC
  Append(s,
         {Expect("R 101"), SendRaw(reply.substr(0, cut)), Delay(1000), SendRaw(reply.substr(cut)),
          Expect("L 201-221"), SendRaw(kPlainPrompt + std::string("\r\n")), Expect("B"), Drop()});
  PeerOptions tnc;
  tnc.tnc = true;
  tnc.bbsCall = "JA1BBS";
  f.PeerOnPty(s, tnc);
  EXPECT_TRUE(Auto(*f.line)) << f.env.Read("LOG.TXT");
  EXPECT_NE(StoredText(0).find("Type H at\r\n(1) JA1BBS BBS (H for help) >\r\n\r\ntrailing"),
            std::string::npos)
      << StoredText(0);
  ExpectPeerDone();
}

}  // namespace
}  // namespace vxq

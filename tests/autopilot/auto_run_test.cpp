// The whole road of an AutoPilot run, over a direct line and behind a TNC, and the failure
// paths of each phase.
#include "autopilot/auto_run.h"

#include <filesystem>
#include <tuple>

#include "autopilot/auto_fixture.h"
#include "autopilot/auto_start.h"
#include "core/monitor.h"
#include "core/run_failure.h"
#include "core/wildcard.h"
#include "support/fake_line.h"

namespace vxq {
namespace {

using namespace test;

const std::string kBulletinText = "Weekly net on 145.000 MHz.\r\nAll welcome.\r\n";

class AutoRunTest : public AutoTest {
 protected:
  // One outgoing bulletin, the rule file, and the list 106..101 of which 106 (mail to us),
  // 102 and 101 (to ALL) are wanted and 103 (to QST) is not.
  PeerScript Road() {
    Own(1, "B$", "ALL", "WW", "Net tonight", "1_JA1ABC", kBulletinText);
    f.env.Write("DOWNLOAD.VXQ", "@,ALL,*,*,*\r\n");
    PeerScript s = Login();
    Append(s,
           {Expect("SB ALL @ WW $1_JA1ABC"), Send("Enter the title for this message to ALL : "),
            Expect("Net tonight"),
            Send("Enter the text for this message, end with Ctrl-Z or /EX on a blank line) : "),
            Expect("Weekly net on 145.000 MHz."), Expect("All welcome."), Expect("/EX"),
            Send("Message # 104 is sent @ JA1ABC  Bid: 1_JA1ABC  Size: 40 bytes"), Send(kPrompt)});
    Append(s, List("L 1-21", lines));
    Append(s, Read(101, "Net tonight 2100 JST"));
    Append(s, Read(102, "Bulletin with own BID"));
    Append(s, Read(106, "For the client"));
    Append(s, Kill(106));
    Append(s, Bye());
    return s;
  }
  const std::vector<std::string> lines = {FbbLine(106, "PN", "JA1ABC", "", "For the client"),
                                          FbbLine(103, "B$", "QST", "ALL", "QST all stations"),
                                          FbbLine(102, "B$", "ALL", "WW", "Bulletin with own BID"),
                                          FbbLine(101, "B$", "ALL", "WW", "Net tonight 2100 JST")};

  // The road behind a TNC: the connect script calls the BBS first, and no wake-up lines.
  PeerScript RoadBehindTnc() {
    PeerScript s = Road();
    BehindTnc(s);
    return s;
  }
  // A script for the line behind a TNC: the connect script calls the BBS first, and the BBS
  // gets no wake-up lines.
  void BehindTnc(PeerScript& s) {
    f.env.Write(kConnectScriptName,
                "S\r\nC JA1BBS\r\nR\r\nCONNECTED\r\nR\r\nCallsign :\r\nS\r\nJA1ABC\r\nR\r\n"
                "Password :\r\nS\r\nabc123\r\n");
    s.erase(s.begin(), s.begin() + 3);
  }

  void CheckRoad() {
    EXPECT_EQ(RunLog(), Sjs({"コネクト開始", "ＳＩＤ受信待ち", "プロンプト待ち", "メッセージ送信",
                             "予約済メッセージ読み取り", "リストコマンド送信", "リスト受信待ち",
                             "リスト受信中", "メッセージ受信", "オートパイロット正常終了"}));
    // The uploaded bulletin is marked, the three wanted messages are stored, last line first.
    ASSERT_EQ(Table().Count(), 4);
    EXPECT_EQ(Table()[0].Status, "BF");
    EXPECT_TRUE(AppState().StoreChanged);
    struct Stored {
      const char* status;
      const char* to;
      const char* at;
      const char* title;
      long bbsNumber;
    } want[] = {{"AF", "ALL", "WW", "Net tonight 2100 JST", 101},
                {"AF", "ALL", "WW", "Bulletin with own BID", 102},
                {"PF", "JA1ABC", "JA1BBS", "For the client", 106}};
    for (int i = 0; i < 3; ++i) {
      const MessageEntry& e = Table()[1 + i];
      EXPECT_EQ(e.Status, want[i].status);
      EXPECT_EQ(e.To, want[i].to);
      EXPECT_EQ(e.AtBbs, want[i].at) << "an empty @BBS becomes the home BBS";
      EXPECT_EQ(e.From, "JA1DEF");
      EXPECT_EQ(e.Title, want[i].title);
      EXPECT_EQ(f.env.Read(e.Number), BodyText(want[i].bbsNumber, want[i].title));
    }
    std::string list;
    for (const std::string& l : lines) list += l + "\r\n";
    EXPECT_EQ(f.env.Read("LIST.TXT"), list);
    EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));
    EXPECT_FALSE(f.env.Exists("LISTNEXT.TXT"));
    EXPECT_EQ(KeyValue("ListNum"), "106");
    EXPECT_FALSE(AppState().ComActive);
    EXPECT_EQ(f.line->PromptPattern, "(*)*JA*BBS*BBS>\r\n");
    EXPECT_EQ(f.env.ui.panels[Panel::Info], Bilingual("非通信中", "")) << "indicators off";
    ExpectPeerDone();
  }
};

// A BBS whose prompt is ">" alone: the run warns in a plain box (no icon) and goes on with it.
TEST_F(AutoRunTest, PromptOfOnlyTheMarkIsWarnedInAPlainBox) {
  FakeLineState state;
  f.PeerOnFake(state, {Send("JA1BBS de BBS"), Send(">")});
  ASSERT_EQ(f.line->ComOpen(), 0);
  EXPECT_EQ(GetPrompt(*f.line), ">\r\n");
  ASSERT_EQ(f.env.ui.boxes.size(), 1u);
  EXPECT_EQ(f.env.ui.boxes[0].icon, BoxIcon::None);
  EXPECT_EQ(f.env.ui.boxes[0].text.rfind(ToSjis("ＲＢＢＳのプロンプトが > のみです。"), 0), 0u);
}

TEST_F(AutoRunTest, DirectLineRoad) {
  f.PeerOnPty(Road());
  EXPECT_TRUE(Auto(*f.line));
  CheckRoad();
  std::vector<std::string> runTexts;
  for (const std::string& t : InfoTexts())
    if (t.rfind(ToSjis("オートパイロット"), 0) == 0) runTexts.push_back(t);
  EXPECT_EQ(runTexts, Sjs({"オートパイロット コネクト中", "オートパイロット ＳＩＤ受信待ち",
                           "オートパイロット プロンプト待ち", "オートパイロット メッセージ送信中",
                           "オートパイロット 予約済メッセージ読み取り中",
                           "オートパイロット リストコマンド送信", "オートパイロット リスト受信待ち",
                           "オートパイロット リスト受信中", "オートパイロット メッセージ受信中",
                           "オートパイロット 回線断"}));
}

TEST_F(AutoRunTest, TncRoad) {
  AppSettings().Link = "TNC";
  PeerOptions tnc;
  tnc.tnc = true;
  tnc.bbsCall = "JA1BBS";
  f.PeerOnPty(RoadBehindTnc(), tnc);
  EXPECT_TRUE(Auto(*f.line));
  CheckRoad();
  EXPECT_EQ(f.peer->TncCommands().back(), "D") << "the TNC is told to disconnect";
}

TEST_F(AutoRunTest, SoundcardModemRoad) {
  // The same run through a soundcard modem's AGW server, which the program drives as a TNC
  // whatever `Link` says; every line reaches the BBS before the link is taken down.
  AppSettings().Link = "RS232C";
  f.PeerOnAgw(RoadBehindTnc());
  EXPECT_TRUE(Auto(*f.line));
  CheckRoad();
  EXPECT_EQ(f.modem->Lost(), "");
  EXPECT_LE(f.modem->LongestData(), 128u);
}

TEST_F(AutoRunTest, SoundcardModemFarEndGoneInTheMiddleOfAMessage) {
  // The BBS's side of the radio link ends while message 102 comes in: the run fails at once
  // (not after the receive time-out), says why, and keeps message 101.
  f.env.Write("DOWNLOAD.VXQ", "@,ALL,*,*,*\r\n");
  PeerScript s = Login();
  BehindTnc(s);
  Append(s, List("L 1-21", {FbbLine(102, "B$", "ALL", "WW", "Second"),
                            FbbLine(101, "B$", "ALL", "WW", "First")}));
  Append(s, Read(101, "First"));
  Append(s, {Expect("R 102"), Send("From        : JA1DEF"), Send("Type/Status : B$"), HangUp()});
  f.PeerOnAgw(s);
  const long start = f.Elapsed();
  EXPECT_FALSE(Auto(*f.line));
  EXPECT_LT(f.Elapsed() - start, 60000);
  std::vector<std::string> titles;
  for (int i = 0; i < Table().Count(); ++i)
    if (!Table()[i].Number.empty()) titles.push_back(Table()[i].Title);
  EXPECT_EQ(titles, std::vector<std::string>{"First"});
  EXPECT_NE(RunFailureText(LastRunFailure()).find("DISCONNECTED From Station JA1BBS"),
            std::string::npos)
      << RunFailureText(LastRunFailure());
}

TEST_F(AutoRunTest, OnlyOutgoingStatusesAreUploaded) {
  // B$ and "P " go out; held, deleted, already sent and one-letter codes do not.
  Own(1, "P", "JA1XYZ", "", "one letter", "", "x\r\n");
  Own(2, "P H", "JA1XYZ", "", "held", "", "x\r\n");
  Own(3, "BFK", "ALL", "WW", "deleted", "", "x\r\n");
  Own(4, "B$", "ALL", "WW", "bulletin", "4_JA1ABC", "b\r\n");
  Own(5, "P ", "JA1XYZ", "", "mail", "", "m\r\n");
  Own(6, "B$H", "ALL", "WW", "held bulletin", "6_JA1ABC", "x\r\n");
  PeerScript s = Login();
  for (const auto& [cmd, title, text] :
       {std::tuple{"SB ALL @ WW $4_JA1ABC", "bulletin", "b"}, {"SP JA1XYZ", "mail", "m"}})
    Append(s, {Expect(cmd), Send("Enter the title"), Expect(title), Send("Enter the text"),
               Expect(text), Expect("/EX"), Send("Mid: 7_JA1BBS  Size: 1 bytes"), Send(kPrompt)});
  Append(s, List("L 1-21", {}));
  Append(s, Bye());
  f.PeerOnPty(s);
  EXPECT_TRUE(Auto(*f.line));
  std::vector<std::string> statuses;
  for (int i = 0; i < Table().Count(); ++i) statuses.push_back(Table()[i].Status);
  EXPECT_EQ(statuses, (std::vector<std::string>{"P", "P H", "BFK", "BF", "PF", "B$H"}));
  ExpectPeerDone();
}

// Each failure path: what the peer does after the login, the last log lines, and whether the
// outgoing bulletin got its "F".
struct FailureCase {
  const char* name;
  PeerScript afterLogin;
  std::vector<const char*> logTail;
  bool sent;
};

TEST_F(AutoRunTest, EachFailureIsLoggedAndDropsTheLink) {
  const PeerScript upload = {Expect("SB ALL @ WW $1_JA1ABC"),
                             Send("Enter the title"),
                             Expect("Net"),
                             Send("Enter the text"),
                             Expect("a"),
                             Expect("/EX"),
                             Send("Mid: 9_JA1BBS"),
                             Send(kPrompt)};
  PeerScript afterUpload = upload;
  Append(afterUpload, {Expect("L 1-21"), Send(""), Send("Msg#   TSLD"),
                       Send(FbbLine(110, "B$", "ALL", "WW", "kept")), Delay(1000), Drop()});
  PeerScript tenLines = {Expect("SB ALL @ WW $1_JA1ABC"),
                         Send("Enter the title"),
                         Expect("Net"),
                         Send("Enter the text"),
                         Expect("a"),
                         Expect("/EX")};
  for (int i = 0; i < 10; ++i) tenLines.push_back(Send("noise"));
  FailureCase cases[] = {
      {"line dropped in the text",
       {Expect("SB ALL @ WW $1_JA1ABC"), Send("Enter the title"), Expect("Net"), Delay(500),
        Drop()},
       {"メッセージ送信", "ファイル送信中に回線断\"Enter the title\""},
       false},
      {"no prompt within 10 lines after the upload",
       tenLines,
       {"メッセージ送信", "ファイル送信終了後プロンプト待ちで回線断"},
       false},
      {"list broken off by a dropped line",
       afterUpload,
       {"リスト受信待ち", "リスト受信中", "リスト受信待機中に回線断3\"\""},
       true},
  };
  for (FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      f.env.Write("LOG.TXT", "");
      index_.clear();
      Own(1, "B$", "ALL", "WW", "Net", "1_JA1ABC", "a\r\n");
      PeerScript s = Login();
      Append(s, c.afterLogin);
      f.PeerOnPty(s);
      EXPECT_FALSE(Auto(*f.line));
      std::vector<std::string> log = RunLog();
      std::vector<std::string> want;
      for (const char* t : c.logTail) want.push_back(ToSjis(t));
      ASSERT_GE(log.size(), want.size());
      EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(want.size()), log.end()),
                want);
      EXPECT_EQ(Table()[0].Status, c.sent ? "BF" : "B$");
      EXPECT_FALSE(AppState().ComActive);
      EXPECT_EQ(f.env.ui.panels[Panel::Info], Bilingual("非通信中", ""));
    }
  }
  // The broken list left its resume range and its first number.
  EXPECT_EQ(f.env.Read("LISTNEXT.TXT"), "1,109\r\n");
  EXPECT_EQ(KeyValue("ListNum"), "110");
  EXPECT_EQ(f.env.Read("READNEXT.TXT"), FbbLine(110, "B$", "ALL", "WW", "kept") + "\r\n\r\n");
}

TEST_F(AutoRunTest, SendCommandOnAHeldLineFails) {
  // The line takes the login (3 wake-up CRs, the call and the password) and then holds the
  // client, as a TNC does with CTS off.
  FakeLineState line;
  line.accept = 3 + 7 + 7;
  Own(1, "B$", "ALL", "WW", "Net", "1_JA1ABC", "a\r\n");
  f.PeerOnFake(line, Login());
  EXPECT_FALSE(Auto(*f.line));
  EXPECT_EQ(RunLog().back(), ToSjis("送信コマンド送信中に回線断") + "\"\"")
      << "nothing received yet";
  EXPECT_EQ(Table()[0].Status, "B$");
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(AutoRunTest, EarlyPhasesFailWithTheirLines) {
  struct Case {
    const char* name;
    bool sysop;
    PeerScript script;
    const char* last;
  } cases[] = {
      {"no SID",
       false,
       {WakeLines()[0], WakeLines()[1], WakeLines()[2], SendRaw("Callsign : "), Expect("JA1ABC"),
        SendRaw("Password : "), Expect("abc123"), Send("Logon Ok.")},
       "SID受信失敗"},
      {"no prompt", false, {}, "プロンプト取得失敗"},
      {"sysop mode without prompt", true, {}, "ＳＹＳＯＰモード移行失敗"},
      {"connect script not answered", false, WakeLines(), "コネクト失敗"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.env.Write("LOG.TXT", "");
    Key("SysopMode", c.sysop ? "YES" : "NO");
    PeerScript s = c.script;
    if (s.empty()) {
      s = Login();
      if (!c.sysop)
        s.pop_back();  // the SID but never a prompt
      else
        s.push_back(Expect("@"));
    }
    f.PeerOnPty(s);
    EXPECT_FALSE(Auto(*f.line));
    ASSERT_FALSE(RunLog().empty());
    EXPECT_EQ(RunLog().back(), ToSjis(c.last));
    EXPECT_FALSE(AppState().ComActive);
    EXPECT_FALSE(f.env.Exists("LIST.TXT"));
  }
}

TEST_F(AutoRunTest, LinesThatNeverHoldAPromptEndTheWaitAtTheReceiveTimeOut) {
  // Behind the SID the line carries a node's beacon every ten seconds, for an hour: each line
  // is in time for its receive, and the time limit is not running yet.
  AppSettings().TimeLimit = 5;
  PeerScript s = Login();
  s.pop_back();
  for (int i = 0; i < 360; ++i) Append(s, {Delay(10000), Send("JA1XYZ>BEACON: QTH Tokyo")});
  f.PeerOnPty(s);
  EXPECT_FALSE(Auto(*f.line));
  EXPECT_EQ(RunLog().back(), ToSjis("プロンプト取得失敗"));
  EXPECT_LE(f.Elapsed(), 3 * 60000 + 20000) << "the receive time-out, not the hour";
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(AutoRunTest, RefusedTitlePromptMarksTheMessageWithoutSendingIt) {
  // The BBS prints its title prompt without a line end: the answer is a fragment.
  AppSettings().TitlePrompt = "Title:";
  Own(1, "B$", "ALL", "WW", "Net", "1_JA1ABC", "a\r\n");
  PeerScript s = Login();
  Append(s, {Expect("SB ALL @ WW $1_JA1ABC"), SendRaw("Title:"), Delay(3000), Send(""),
             Send(kPrompt)});
  Append(s, List("L 1-21", {}));
  Append(s, Bye());
  f.PeerOnPty(s);
  EXPECT_TRUE(Auto(*f.line));
  EXPECT_EQ(Table()[0].Status, "BF");
  ExpectPeerDone();
}

TEST_F(AutoRunTest, CommandRefusedWithThePromptSendsNoTitleAndKeepsInStep) {
  struct Case {
    const char* name;
    const char* titlePrompt;
    PeerScript refusal;  // the answer to "SB ALL @ WW $1_JA1ABC"
    PeerScript mail;     // the dialogue of the next message, up to its text
  } cases[] = {
      // FBB 7.0.11, on a BID it already holds: a misleading line, then its prompt.
      {"FBB, known BID",
       "",
       {Send("Message for ALL has been cancelled (message has no title)."), Send(kPrompt)},
       // Its SP puts a routing line before the title prompt: that is no refusal.
       {Send("Routing (from H) to JA1BBS."), Send("Enter the title for this message to JA1DEF : "),
        Expect("Hello")}},
      // The prompt alone, with a title prompt set: no second prompt is waited for.
      {"prompt only", "Title:", {Send(kPrompt)}, {Send("Title:"), Expect("Hello")}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppSettings().TitlePrompt = c.titlePrompt;
    Own(1, "B$", "ALL", "WW", "Net", "1_JA1ABC", "a\r\n");
    Own(2, "P ", "JA1DEF", "", "Hello", "", "b\r\n");
    PeerScript s = Login();
    Append(s, {Expect("SB ALL @ WW $1_JA1ABC")});
    Append(s, c.refusal);
    Append(s, {Expect("SP JA1DEF")});
    Append(s, c.mail);
    Append(s, {Send("Enter the text"), Expect("b"), Expect("/EX"), Send("Mid: 105_JA1BBS"),
               Send(kPrompt)});
    Append(s, List("L 1-21", {}));
    Append(s, Bye());
    f.PeerOnPty(s);
    EXPECT_TRUE(Auto(*f.line)) << f.env.Read("LOG.TXT");
    EXPECT_EQ(Table()[0].Status, "BF") << "refused: not offered again";
    EXPECT_EQ(Table()[1].Status, "PF");
    ExpectPeerDone();
    f.env.Write("LOG.TXT", "");
    index_.clear();
  }
}

TEST_F(AutoRunTest, UnwritableListFileTakesTheErrorPath) {
  std::filesystem::create_directory(f.env.Path("LIST.TXT"));
  PeerScript s = Login();
  Append(s, List("L 1-21", {FbbLine(101, "B$", "ALL", "WW", "x")}));
  f.PeerOnPty(s);
  EXPECT_FALSE(Auto(*f.line));
  EXPECT_EQ(RunLog().back(), "Error 21:20");
  EXPECT_NE(Monitor().Text().find(ToSjis("不当なリストを取得しました。") + "\r\n" +
                                  ToSjis("リスト文字化けが原因と推測されます。") + "\r\n" +
                                  ToSjis("通信を強制終了します")),
            std::string::npos);
  EXPECT_TRUE(f.env.Exists("ERROR.LOG"));
  EXPECT_FALSE(AppState().ComActive);
}

TEST_F(AutoRunTest, PromptPatternAndListRange) {
  EXPECT_EQ(PromptPatternOf("(12:05) 1234 ABC>\r\n"), "(**:**)******ABC>\r\n");
  EXPECT_EQ(PromptPatternOf("[JA1BBS]>\r\n"), "[[]JA*BBS]>\r\n");
  // A prompt matches its own pattern: "ー" (81 5B) ends in the byte of "[", "#" is no digit.
  for (const std::string& prompt : {ToSjis("(1) メッセージ>\r\n"), std::string("BBS#12>\r\n")})
    EXPECT_TRUE(WildMatch(prompt, PromptPatternOf(prompt))) << prompt;
  struct {
    const char* listNum;
    const char* listCount;
    const char* from;
    const char* to;
  } ranges[] = {{"0", "20", "1", "21"},  // a fresh station
                {"1", "20", "1", "21"},  // "1" must not skip message 1
                {"120", "20", "121", "141"},
                {"", "20", "1", "21"}};
  for (const auto& r : ranges) {
    const auto [from, to] = ListRange(r.listNum, r.listCount);
    EXPECT_EQ(from, r.from) << r.listNum;
    EXPECT_EQ(to, r.to) << r.listNum;
  }
}

}  // namespace
}  // namespace vxq

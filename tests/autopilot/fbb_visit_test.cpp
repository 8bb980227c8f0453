// A visit to a BBS of the "FBB 7" kind as a plain user: a gap of numbers this user may not list
// is passed over, and a login FBB refuses ends the run at once with its words.
#include "autopilot/auto_run.h"
#include "autopilot/fbb_fixture.h"
#include "core/run_failure.h"

namespace vxq {
namespace {

using namespace test;

class FbbVisitTest : public FbbKindTest {
 protected:
  // FBB's list of one bulletin, as it lists it for a plain user.
  static PeerScript ListOf(const std::string& command, const std::string& line) {
    return {Expect(command),
            SendRaw("Msg#   TSLD  Size To    @Route  From   Date/Time Subject  [LC-choice: *]\r\n" +
                    line + "\r\n\r\nYou have 1 new (unread) message(s).\r\n\r\n" + kPlainPrompt +
                    "\r\n")};
  }
};

TEST_F(FbbVisitTest, AGapWiderThanTheListCountIsPassedOver) {
  // 101 to 170 hold only others' mail and killed messages; 171 is the newest. FBB tells a
  // plain user at login; a login that does not tell it (FBB's partner BBS) is answered by
  // "LL 1", asked once at the first empty window.
  const std::string newest = "171    B$L      6 ALL   @WW     JA1DEF 0102/1336 Small";
  for (const char* told : {"171", ""}) {
    SCOPED_TRACE(told);
    Key("ListNum", "100");
    PeerScript s = PlainLogin(told);
    Append(s, EmptyWindow("L 101-121"));
    if (!*told) Append(s, ListOf("LL 1", newest));
    Append(s, EmptyWindow("L 122-142"));
    Append(s, EmptyWindow("L 143-163"));
    Append(s, ListOf("L 164-184", newest));
    Append(s, {Expect("R 171"), SendRaw(Reply(171, "Small")), Expect("B"), Drop()});
    f.PeerOnPty(s);
    EXPECT_TRUE(Auto(*f.line)) << f.env.Read("LOG.TXT");
    EXPECT_EQ(KeyValue("ListNum"), "171");
    EXPECT_EQ(Table()[Table().LastIndex()].Title, "Small");
    EXPECT_EQ(SplitLines(f.env.Read("LIST.TXT")).size(), *told ? 1u : 2u) << "LL 1 is no list";
    ExpectPeerDone();
  }
}

TEST_F(FbbVisitTest, AnEmptyWindowIsOnlyReportedWhenNothingHigherIsKnown) {
  for (const char* last : {"110", ""}) {
    SCOPED_TRACE(last);
    Key("ListNum", "100");
    PeerScript s = PlainLogin(last);
    Append(s, EmptyWindow("L 101-121"));
    if (!*last) Append(s, EmptyWindow("LL 1"));
    Append(s, {Expect("B"), Drop()});
    f.PeerOnPty(s);
    EXPECT_TRUE(Auto(*f.line));
    EXPECT_EQ(KeyValue("ListNum"), "100") << "numbers up to 121 may still come";
    const std::vector<std::string> log = RunLog();
    EXPECT_NE(std::find(log.begin(), log.end(), ToSjis("リストの範囲は空でした ") + "L 101-121"),
              log.end());
    EXPECT_EQ(f.env.ui.panels[Panel::Info], Bilingual("非通信中", ""));
    ExpectPeerDone();
  }
}

TEST_F(FbbVisitTest, ARefusedLoginEndsTheRunAtOnceWithFbbsWords) {
  // FBB's answer to a wrong password; it asks again 4 s later and then waits for minutes. The
  // prompts "Callsign : " and "Password : " have no line end: each receive step of the connect
  // script ends as soon as its text is there, not after a second of silence.
  PeerScript s = PlainLogin();
  s.resize(s.size() - 1);
  Append(s, {SendRaw("Password error !\r\n"), Delay(4000), SendRaw("Password : "), Delay(600000)});
  f.PeerOnPty(s);
  const long start = f.Elapsed();
  EXPECT_FALSE(Auto(*f.line));
  EXPECT_LT(f.Elapsed() - start, 1000);
  EXPECT_NE(RunFailureText(LastRunFailure()).find("Password error !"), std::string::npos)
      << RunFailureText(LastRunFailure());
  EXPECT_EQ(RunLog().back(), ToSjis("SID受信失敗"));
  EXPECT_FALSE(AppState().ComActive);
}

}  // namespace
}  // namespace vxq

// The reserved reads of "READNEXT.TXT": order, write-back after a failure, the mail kill and
// the "-" mark, and lines that cannot be cut.
#include "autopilot/auto_read.h"

#include <algorithm>
#include <filesystem>

#include "autopilot/auto_fixture.h"
#include "autopilot/auto_run.h"
#include "core/run_failure.h"
#include "core/sjis.h"

namespace vxq {
namespace {

using namespace test;

class ReadTest : public AutoTest {
 protected:
  // A run with no outgoing messages whose reserved phase plays `reads`, then an empty list.
  PeerScript Run(const PeerScript& reads, bool listAfter = true) {
    PeerScript s = Login();
    Append(s, reads);
    if (listAfter) {
      Append(s, List("L 1-21", {}));
      Append(s, Bye());
    }
    return s;
  }
  static std::string Reserved(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n\r\n";
    return text;
  }
  const std::string l10 = FbbLine(10, "B$", "ALL", "WW", "ten");
  const std::string l20 = FbbLine(20, "B$", "ALL", "WW", "twenty");
  const std::string l30 = FbbLine(30, "B$", "ALL", "WW", "thirty");
  const std::string mail = FbbLine(40, "PN", "JA1ABC", "", "for me");
};

TEST_F(ReadTest, LastLineFirstAndTheFailedRestWrittenBack) {
  f.env.Write("READNEXT.TXT", Reserved({l10, l20, l30}));
  PeerScript reads = Read(30, "thirty");
  Append(reads, {Expect("R 20"), Send("From        : JA1DEF"), Delay(1000), Drop()});
  f.PeerOnPty(Run(reads, false));
  EXPECT_FALSE(Auto());
  EXPECT_EQ(RunLog().back(), ToSjis("予約済メッセージ読み取り失敗"));
  EXPECT_EQ(f.env.Read("READNEXT.TXT"), l10 + "\r\n\r\n" + l20 + "\r\n");
  ASSERT_EQ(Table().Count(), 2) << "30 is stored after the blank slot of an empty table";
  EXPECT_EQ(Table()[1].Title, "thirty");
  ExpectPeerDone();
}

TEST_F(ReadTest, NulBytesInATextAreNoTimeOut) {
  // Four NULs in a row are the time-out mark's bytes: read as text they must not end the read,
  // or every later run fails at the same message.
  f.env.Write("READNEXT.TXT", Reserved({l10, l20}));
  PeerScript reads{Expect("R 20"), Send("Subject     : twenty"),
                   SendRaw(std::string("a\0\0\0\0b\r\n", 8)), Send("end"), Send(kPrompt)};
  Append(reads, Read(10, "ten"));
  f.PeerOnPty(Run(reads));
  EXPECT_TRUE(Auto()) << f.env.Read("LOG.TXT");
  ASSERT_EQ(Table().Count(), 3);
  EXPECT_EQ(f.env.Read(Table()[1].Number).find(std::string(1, '\0')), std::string::npos);
  EXPECT_NE(f.env.Read(Table()[1].Number).find("ab\r\nend\r\n"), std::string::npos);
  EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));
  ExpectPeerDone();
}

TEST_F(ReadTest, APromptQuotedInATextDoesNotEndIt) {
  // A help bulletin quoting the prompt: the rest of it stays in it, and the next message keeps
  // its own text. The real prompt is the last thing the BBS sends before it waits.
  f.env.Write("READNEXT.TXT", Reserved({l10, l20}));
  PeerScript reads{Expect("R 20"),    Send("Subject     : twenty"),
                   Send("Type H at"), Send(kPrompt),
                   Send("for help."), Send(kPrompt),
                   Send("end"),       Send(kPrompt)};
  Append(reads, Read(10, "ten"));
  f.PeerOnPty(Run(reads));
  EXPECT_TRUE(Auto()) << f.env.Read("LOG.TXT");
  ASSERT_EQ(Table().Count(), 3);
  EXPECT_NE(f.env.Read(Table()[1].Number)
                .find(std::string("Type H at\r\n") + kPrompt + "\r\nfor help.\r\n" + kPrompt +
                      "\r\nend\r\n"),
            std::string::npos);
  EXPECT_NE(f.env.Read(Table()[2].Number).find(BodyText(10, "ten")), std::string::npos);
  ExpectPeerDone();
}

TEST_F(ReadTest, ATextThatNeverEndsIsNotStored) {
  WritePrivateProfileString("Config", "MaxMessageKB", "1", AppState().SettingsPath);
  f.env.Write("READNEXT.TXT", Reserved({l10}));
  PeerScript reads{Expect("R 10")};
  for (int i = 0; i < 40; ++i) reads.push_back(Send(std::string(60, 'x')));
  f.PeerOnPty(Run(reads, false));
  EXPECT_FALSE(Auto());
  EXPECT_EQ(Table().Count(), 1) << "only the blank slot of an empty table";
  EXPECT_EQ(f.env.Read("READNEXT.TXT"), l10 + "\r\n");
  const std::vector<std::string> log = RunLog();
  EXPECT_NE(std::find(log.begin(), log.end(), ToSjis("メッセージが長すぎます ") + "10 1054"),
            log.end());
}

TEST_F(ReadTest, MailToUsIsKilledUnlessMailKillIsOff) {
  for (const char* kill : {"YES", "NO"}) {
    SCOPED_TRACE(kill);
    Key("MailKill", kill);
    Table().Clear();
    f.env.Write("READNEXT.TXT", Reserved({mail}));
    PeerScript reads = Read(40, "for me");
    if (kill[0] == 'Y') Append(reads, Kill(40));
    f.PeerOnPty(Run(reads));
    EXPECT_TRUE(Auto());
    EXPECT_EQ(Table()[Table().LastIndex()].Status, "PF");
    EXPECT_EQ(Table()[Table().LastIndex()].AtBbs, "JA1BBS");
    ExpectPeerDone();
  }
}

TEST_F(ReadTest, LineWrittenBackWithItsMarkIsNotMarkedAgain) {
  // A kill that got no prompt left "-40 ..." behind in an earlier run: it is read as 40 (not
  // as message 0) and killed.
  f.env.Write("READNEXT.TXT", Reserved({"-" + mail}));
  PeerScript reads = Read(40, "for me");
  Append(reads, Kill(40));
  f.PeerOnPty(Run(reads));
  EXPECT_TRUE(Auto());
  EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));
  ExpectPeerDone();
}

TEST_F(ReadTest, KillWithoutPromptKeepsTheStoredMailOutOfTheNextRun) {
  f.env.Write("READNEXT.TXT", Reserved({l10, mail}));
  PeerScript reads = Read(40, "for me");
  reads.push_back(Expect("K 40"));
  for (int i = 0; i < 10; ++i) reads.push_back(Send("noise"));
  f.PeerOnPty(Run(reads, false));
  EXPECT_FALSE(Auto());
  const std::vector<std::string> log = RunLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], ToSjis("自分宛メール受信中回線断"));
  EXPECT_EQ(log.back(), ToSjis("予約済メッセージ読み取り失敗"));
  // The mail is stored; only 10 waits for the next run (40 would be stored twice).
  ASSERT_EQ(Table().Count(), 2);
  EXPECT_EQ(Table()[1].Title, "for me");
  EXPECT_EQ(f.env.Read("READNEXT.TXT"), l10 + "\r\n\r\n");
}

TEST_F(ReadTest, GarbledReservedLinesAreLoggedAndDropped) {
  const char* garbled[] = {
      "15     B$L  ALL",  // cut short by the radio
      // The sender runs on to the line's end without a blank: no field after it can be
      // trusted, although the title's column finds text there.
      "16     B$L     40 ALL   @WW     JA1DEFJA1DEFJA1DEFJA1DEF0102/1336",
  };
  for (const char* line : garbled) {
    SCOPED_TRACE(line);
    f.env.Write("READNEXT.TXT", Reserved({l10, line}));
    f.PeerOnPty(Run(Read(10, "ten")));
    EXPECT_TRUE(Auto());
    EXPECT_FALSE(f.env.Exists("READNEXT.TXT")) << "the next run is not blocked by it";
    std::vector<std::string> log = RunLog();
    EXPECT_NE(
        std::find(log.begin(), log.end(), ToSjis("予約行の切り出し失敗") + "\"" + line + "\""),
        log.end());
    ExpectPeerDone();
  }
}

// A mail read but not stored (the message directory is gone, or the store is full) is not
// killed and its line stays reserved; the run's failure says why.
TEST_F(ReadTest, StoreFailureKeepsTheLineAndKillsNothing) {
  std::string full;
  for (int n = 1; n <= 2520; ++n)
    full += std::to_string(n) + "\tTXT\tNON\tBF\t4\tALL\tJPN\tJA2ABC\t261220\t1234\t\tt\r\n";
  const struct {
    const char* store;
    const char* why;
  } cases[] = {{"missing/dir", ""}, {"full", "2520 件に達しているため記録できません"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    AppSettings().MsgDir = f.env.Path(c.store);
    if (std::string(c.store) == "full") {
      std::filesystem::create_directories(AppSettings().MsgDir);
      f.env.Write("full/FILE.IDX", full);
    }
    f.env.Write("READNEXT.TXT", Reserved({mail}));
    f.PeerOnPty(Run(Read(40, "for me"), false));
    EXPECT_FALSE(Auto());
    const std::vector<std::string> lines = SplitLines(f.env.Read("LOG.TXT"));
    EXPECT_NE(std::find_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.rfind("AutoReadNextMail>Error ", 0) == 0; }),
              lines.end());
    EXPECT_EQ(f.env.Read("READNEXT.TXT"), "-" + mail + "\r\n");
    EXPECT_NE(RunFailureText(LastRunFailure()).find(ToSjis(c.why)), std::string::npos)
        << RunFailureText(LastRunFailure());
    f.peer->Step();
    const std::vector<std::string>& sent = f.peer->BbsLines();
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "K 40"), sent.end()) << "no K after the read";
  }
}

}  // namespace
}  // namespace vxq

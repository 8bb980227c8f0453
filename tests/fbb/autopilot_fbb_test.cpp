// AutoPilot runs against the real FBB 7.0.11 on loopback, over its telnet port and over a serial
// line (a pseudo-terminal made by socat): the client posts an own bulletin and mail, lists,
// reads a bulletin and a mail to it, kills the mail; a second session then shows what FBB holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <vector>

#include "autopilot/auto_config.h"
#include "autopilot/auto_start.h"
#include "autopilot/connect_script.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/clock.h"
#include "core/services.h"
#include "core/state.h"
#include "store/bbs_header.h"
#include "store/message_table.h"
#include "store/store_write.h"
#include "support/fbb_server.h"
#include "support/line_fixture.h"

namespace vxq {
namespace {

using namespace test;

int MessageNumber(const std::string& confirmation) {
  std::smatch m;
  return std::regex_search(confirmation, m, std::regex("Message # (\\d+) is sent"))
             ? std::stoi(m[1])
             : 0;
}

class AutoPilotFbbTest : public FbbSuite {
 protected:
  void SetUp() override {
    FbbSuite::SetUp();
    if (IsSkipped()) return;
    InstallServices(nullptr, &clock_, &pump_);  // FBB runs in real time
    AppSettings().MyCall = kFbbPartner.call;
    AppSettings().HomeRBBS = "JA1BBS";
    AppSettings().Link = "RS232C";
    AppSettings().RcvTimeOut = 1;
    // The columns as the AutoPilot settings write them when the user picks "FBB 7".
    AutoConfig config = LoadAutoConfig();
    config.rbbs = "FBB 7";
    ApplyAutoPreset(config, config.rbbs);
    ASSERT_TRUE(SaveAutoConfig(config));
    f.env.Write(kConnectScriptName, std::string("R\r\nCallsign :\r\nS\r\n") + kFbbPartner.call +
                                        "\r\nR\r\nPassword :\r\nS\r\n" + kFbbPartner.password +
                                        "\r\n");
    // Only the plain user's bulletins, and mail to us; not our own uploads read back.
    f.env.Write("DOWNLOAD.VXQ", "@,ALL,*,JA1DEF,*\r\n");
  }

  void Own(const std::string& code, const std::string& to, const std::string& at,
           const std::string& title, const std::string& text) {
    f.env.Write("SEND.TXT", text);
    ASSERT_EQ(FileWrite(f.env.Path("SEND.TXT"), code, to, at, title, "*", false), 0);
  }

  // The whole exchange; `device` is the line to the BBS.
  void RunAgainstFbb(const std::string& device) {
    const std::string tag = std::to_string(::getpid() % 10000) + device.substr(device.size() - 3);
    const int bulletin =
        MessageNumber(Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW", "Net " + tag,
                                    {"Weekly net.", "All welcome."}));
    const int mail = MessageNumber(Server().Post(kFbbUser.call, kFbbUser.password, "SP JA1ABC",
                                                 "Mail " + tag, {"Hello Ichiro."}));
    ASSERT_GT(bulletin, 0);
    ASSERT_GT(mail, bulletin);
    WritePrivateProfileString("AutoPilot", "ListNum", std::to_string(bulletin - 1),
                              AppState().SettingsPath);
    // A station's message counter goes on from run to run, so its BIDs never repeat; each test
    // here starts a fresh store against a BBS that may hold an earlier test's uploads. FBB
    // answers a BID it already has with "Message for ALL has been cancelled (message has no
    // title)." Start where no earlier test of this BBS can have been: at a number FBB just gave.
    WritePrivateProfileString("Mail", "NextNumber", std::to_string(bulletin),
                              AppState().SettingsPath);
    Own("B$", "ALL", "WW", "Own bulletin " + tag, "Own text.\r\n");
    Own("P ", "JA1DEF", "", "Own mail " + tag, "Mail text.\r\n");
    const int ownCount = Table().Count();
    AppSettings().Device = device;

    EXPECT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << f.env.Read("LOG.TXT");

    // The store: both own messages sent, the bulletin and the mail read.
    EXPECT_EQ(Table()[ownCount - 2].Status, "BF");
    EXPECT_EQ(Table()[ownCount - 1].Status, "PF");
    ASSERT_EQ(Table().Count(), ownCount + 2) << f.env.Read("LOG.TXT");
    const MessageEntry& b = Table()[ownCount];
    const MessageEntry& m = Table()[ownCount + 1];
    EXPECT_EQ(b.Status, "AF");
    EXPECT_EQ(b.To, "ALL");
    EXPECT_EQ(b.AtBbs, "WW");
    EXPECT_EQ(b.From, "JA1DEF");
    EXPECT_EQ(b.Title, "Net " + tag);
    EXPECT_NE(f.env.Read(b.Number).find("Weekly net.\r\nAll welcome.\r\n"), std::string::npos);
    EXPECT_EQ(m.Status, "PF");
    EXPECT_EQ(m.To, "JA1ABC");
    EXPECT_EQ(m.AtBbs, "JA1BBS");
    EXPECT_EQ(m.Title, "Mail " + tag);
    EXPECT_NE(f.env.Read(m.Number).find("Hello Ichiro.\r\n"), std::string::npos);
    EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));

    // What FBB holds now (as its sysop sees it): the two uploads, the bulletin, the mail killed.
    const std::string list =
        Server().List(kFbbSysop.call, kFbbSysop.password,
                      std::to_string(bulletin) + "-" + std::to_string(mail + 20));
    EXPECT_TRUE(
        std::regex_search(list, std::regex("ALL   @WW     JA1ABC \\S+ Own bulletin " + tag)))
        << list;
    EXPECT_TRUE(std::regex_search(list, std::regex("JA1DEF        JA1ABC \\S+ Own mail " + tag)))
        << list;
    EXPECT_NE(list.find("Net " + tag), std::string::npos) << list;
    EXPECT_TRUE(
        std::regex_search(list, std::regex("PK\\S* +\\d+ JA1ABC        JA1DEF \\S+ Mail " + tag)))
        << "killed after reading\n"
        << list;
    const int listNum =
        std::stoi(ProfileString("AutoPilot", "ListNum", "0", 10, AppState().SettingsPath));
    EXPECT_GT(listNum, mail) << "the newest number seen, our uploads included";
  }

  LineFixture f;
  SystemClock clock_;
  PollPump pump_;
};

TEST_F(AutoPilotFbbTest, TelnetPort) {
  RunAgainstFbb("tcp:127.0.0.1:" + std::to_string(Server().port()));
}

TEST_F(AutoPilotFbbTest, SerialLine) {
  if (!PtyLink::Available()) GTEST_SKIP() << PtyLink::kMissing;
  PtyLink link(Server());
  RunAgainstFbb(link.Path());
}

// A help bulletin that quotes the prompt between two others; the list command in FBB's refused
// form first. The refusal ends the run through its failure path; the second run stores each
// bulletin with its own text, the quoted prompt inside the first.
TEST_F(AutoPilotFbbTest, QuotedPromptsStayInTheirMessageAndARefusedListFails) {
  const std::string tag = std::to_string(::getpid() % 10000);
  std::vector<int> numbers;
  for (const auto& [title, lines] :
       {std::pair<std::string, std::vector<std::string>>{
            "Help " + tag, {"Type H at", "(1) JA1BBS BBS>", "for help.", "(2) JA1BBS BBS>", "end"}},
        {"Second " + tag, {"Second text."}},
        {"Third " + tag, {"Third text."}}})
    numbers.push_back(MessageNumber(
        Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW", title, lines)));
  ASSERT_GT(numbers[0], 0);
  WritePrivateProfileString("AutoPilot", "ListNum", std::to_string(numbers[0] - 1),
                            AppState().SettingsPath);
  AppSettings().Device = "tcp:127.0.0.1:" + std::to_string(Server().port());

  WritePrivateProfileString("AutoPilot", "ListCommand", "0", AppState().SettingsPath);
  EXPECT_NE(StartAutoPilotRun(), AutoStartResult::Ended);
  EXPECT_NE(f.env.Read("LOG.TXT").find("is not a valid command"), std::string::npos)
      << f.env.Read("LOG.TXT");
  const int base = Table().Count();  // the blank slot of an empty table
  EXPECT_LE(base, 1);

  WritePrivateProfileString("AutoPilot", "ListCommand", "1", AppState().SettingsPath);
  ASSERT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << f.env.Read("LOG.TXT");
  ASSERT_EQ(Table().Count(), base + 3) << f.env.Read("LOG.TXT");
  const std::string help = f.env.Read(Table()[base + 0].Number);
  EXPECT_EQ(Table()[base + 0].Title, "Help " + tag);
  EXPECT_NE(help.find("Type H at\r\n(1) JA1BBS BBS>\r\nfor help.\r\n(2) JA1BBS BBS>\r\nend\r\n"),
            std::string::npos)
      << help;
  EXPECT_EQ(Table()[base + 1].Title, "Second " + tag);
  EXPECT_NE(f.env.Read(Table()[base + 1].Number).find("Second text."), std::string::npos);
  EXPECT_EQ(f.env.Read(Table()[base + 1].Number).find("Third text."), std::string::npos);
  EXPECT_EQ(Table()[base + 2].Title, "Third " + tag);
  EXPECT_NE(f.env.Read(Table()[base + 2].Number).find("Third text."), std::string::npos);
}

// The station as a plain user of FBB (not its partner): FBB's long banner and prompt, its
// unread-mail notice before each prompt, 25 numbers this user may not list (others' mail), a
// bulletin of 100 KB over MaxMessageKB and a bulletin quoting the prompt. The run passes over
// the gap, leaves the big one, and every stored text is what was posted, byte for byte.
TEST_F(AutoPilotFbbTest, APlainUsersVisitStoresEveryTextAsPosted) {
  AppSettings().MyCall = kFbbUser.call;
  f.env.Write(kConnectScriptName, std::string("R\r\nCallsign :\r\nS\r\n") + kFbbUser.call +
                                      "\r\nR\r\nPassword :\r\nS\r\n" + kFbbUser.password + "\r\n");
  std::remove(f.env.Path("DOWNLOAD.VXQ").c_str());
  WritePrivateProfileString("Config", "MaxMessageKB", "64", AppState().SettingsPath);
  const std::string tag = std::to_string(::getpid() % 10000);
  // Posts in one session as the sysop; the numbers FBB gave.
  FbbSession sysop = Server().Login(kFbbSysop.call, kFbbSysop.password);
  auto post = [&](const std::string& command, const std::string& title,
                  const std::vector<std::string>& lines) {
    sysop.Send(command);
    sysop.ReadUntil("Enter the title");
    sysop.ReadLine();
    sysop.Send(title);
    sysop.ReadUntil("Enter the text");
    sysop.ReadLine();
    std::string text;  // in one write: line by line, 100 KB take FBB half a minute
    for (const std::string& line : lines) text += line + "\r";
    sysop.SendRaw(text + "/EX\r");
    std::smatch m;
    const std::string answer = sysop.ReadUntilPrompt(std::chrono::seconds(60));
    return std::regex_search(answer, m, std::regex("(?:Mid|Bid): (\\d+)_")) ? std::stoi(m[1]) : 0;
  };
  const int gap = post("SP JA1ABC", "Not for DEF 0", {"x"});
  ASSERT_GT(gap, 0);
  for (int i = 1; i < 25; ++i) post("SP JA1ABC", "Not for DEF " + std::to_string(i), {"x"});
  const std::vector<std::string> quoted = {"Type H at",    "(1) JA1BBS BBS (H for help) >", "",
                                           "for help.   ", "\x93\xfa\x96\x7b\x8c\xea",      "end"};
  const int help = post("SB ALL @ WW", "Help " + tag, quoted);
  std::vector<std::string> big;
  for (int i = 0; i < 1700; ++i)
    big.push_back("Line " + std::to_string(i) + " of a big one, " + std::string(40, '.'));
  const int bigOne = post("SB ALL @ WW", "Big " + tag, big);
  const std::vector<std::string> mailText = {"Hello Jiro.", "", "73"};
  const int mail = post("SP JA1DEF", "Mail " + tag, mailText);
  sysop.Logout();
  ASSERT_GT(mail, bigOne);
  ASSERT_GT(bigOne, help);
  WritePrivateProfileString("AutoPilot", "ListNum", std::to_string(gap - 1),
                            AppState().SettingsPath);
  WritePrivateProfileString("AutoPilot", "ListCount", "10", AppState().SettingsPath);
  AppSettings().Device = "tcp:127.0.0.1:" + std::to_string(Server().port());

  ASSERT_EQ(StartAutoPilotRun(), AutoStartResult::Ended) << f.env.Read("LOG.TXT");
  auto joined = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  };
  std::map<std::string, std::string> stored;  // title -> text as stored, without FBB's lines
  for (int i = 0; i < Table().Count(); ++i)
    if (!Table()[i].Number.empty())
      stored[Table()[i].Title] = std::string(BbsText(f.env.Read(Table()[i].Number)));
  EXPECT_EQ(stored.size(), 2u) << f.env.Read("LOG.TXT");
  EXPECT_EQ(stored["Help " + tag], joined(quoted));
  EXPECT_EQ(stored["Mail " + tag], joined(mailText));
  EXPECT_EQ(stored.count("Big " + tag), 0u);
  const std::string log = f.env.Read("LOG.TXT");
  EXPECT_NE(log.find(std::to_string(bigOne) + " 10"), std::string::npos) << "the big one named";
  EXPECT_NE(log.find("You have 1 new (unread) message(s)."), std::string::npos);
  EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));
  const int listNum =
      std::stoi(ProfileString("AutoPilot", "ListNum", "0", 10, AppState().SettingsPath));
  EXPECT_GE(listNum, mail);
}

}  // namespace
}  // namespace vxq

// The forwarding exchange against a real BBS: Debian's FBB 7.0.11, started by the test on
// 127.0.0.1 with JA1ABC (this station) as its forwarding partner. FBB's own behaviour is what
// is under test here as much as ours: "OK " with its blank, ">" after each message, and the
// hang-up that ends its forwarding.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "autopilot/connect_script.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/clock.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "forward/fbb_batch.h"
#include "forward/fwd_run.h"
#include "forward/lzhuf_fixture.h"
#include "link/line.h"
#include "store/history_files.h"
#include "store/message_table.h"
#include "store/store_write.h"
#include "support/fbb_server.h"
#include "support/paced_channel.h"
#include "support/test_env.h"

namespace vxq {
namespace {

using namespace test;

// "... Bid: 101_JA1BBS  Size: 40 bytes" -> "101_JA1BBS"
std::string BidOf(const std::string& confirmation) {
  std::smatch m;
  return std::regex_search(confirmation, m, std::regex("Bid: (\\S+)")) ? m[1].str() : "";
}

// The number of the list line holding `title`, 0 when none.
int ListedNumber(const std::string& list, const std::string& title) {
  std::smatch m;
  return std::regex_search(list, m, std::regex("\r\n(\\d+) +[^\r]*JA1ABC [^\r]*" + title))
             ? std::stoi(m[1])
             : 0;
}

class ForwardFbbTest : public FbbSuite {
 protected:
  void SetUp() override {
    FbbSuite::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Real time: FBB answers when it answers.
    InstallServices(&env.ui, &clock, &pump);
    AppSettings().MyCall = "JA1ABC";
    AppSettings().Link = "RS232C";
    AppSettings().RcvTimeOut = 1;
    AppSettings().Device = "tcp:127.0.0.1:" + std::to_string(Server().port());
    env.Write(kConnectScriptName, std::string("R\r\nCallsign\r\nS\r\n") + kFbbPartner.call +
                                      "\r\nR\r\nPassword\r\nS\r\n" + kFbbPartner.password + "\r\n");
  }

  // An own message stored as the editor stores it.
  MessageEntry Own(const std::string& code, const std::string& to, const std::string& atBbs,
                   const std::string& title, const std::string& text) {
    env.Write("SEND.TXT", text);
    EXPECT_EQ(FileWrite(env.Path("SEND.TXT"), code, to, atBbs, title, "*", false), 0);
    return Table()[Table().LastIndex()];
  }

  std::vector<MessageEntry> WithTitle(const std::string& title) const {
    std::vector<MessageEntry> out;
    for (const MessageEntry& e : Table().Entries())
      if (e.Title == title) out.push_back(e);
    return out;
  }

  TestEnv env;
  SystemClock clock;
  PollPump pump;
};

TEST_F(ForwardFbbTest, OffersAreTakenRoutedMailComesBackAndNothingTwice) {
  const std::string netBid =
      BidOf(Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW", "Net tonight",
                          {"Weekly net on 145.000 MHz.", "All welcome."}));
  ASSERT_FALSE(netBid.empty());
  Server().Post(kFbbUser.call, kFbbUser.password, "SP JA1ABC", "For Ichiro", {"Personal text."});
  const MessageEntry bulletin =
      Own("B$", "ALL", "WW", "Client bulletin", "Forwarded text, line 1.\r\n");
  const MessageEntry mail = Own("P ", "JA1DEF", "JA1BBS", "Client mail", "Mail text.\r\n");
  const int own = Table().Count();

  EXPECT_EQ(FwdExchange(), FwdEnd::Normal) << env.Read("LOG.TXT");
  EXPECT_EQ(Table()[own - 2].Status, "BF");
  EXPECT_EQ(Table()[own - 1].Status, "PF");

  // FBB holds both, from us, the bulletin with our BID.
  const std::string list = Server().List(kFbbSysop.call, kFbbSysop.password, "101-");
  const int atFbb = ListedNumber(list, "Client bulletin");
  ASSERT_GT(atFbb, 0) << list;
  EXPECT_GT(ListedNumber(list, "Client mail"), 0) << list;
  // Read to FBB's end line: our Message-ID header line ends with ">" and would pass for a
  // prompt.
  FbbSession sysop = Server().Login(kFbbSysop.call, kFbbSysop.password);
  sysop.Send("R " + std::to_string(atFbb));
  const std::string read = sysop.ReadUntil("--- End of message#");
  sysop.Logout();
  EXPECT_NE(read.find("BID (MID)   : " + bulletin.Bid + "\r\n"), std::string::npos) << read;
  EXPECT_NE(read.find("Forwarded text, line 1.\r\n"), std::string::npos) << read;

  // What FBB routes to us is stored with its BID; in FBB's batches the mail has its MID.
  const auto net = WithTitle("Net tonight");
  ASSERT_EQ(net.size(), 1u) << env.Read("LOG.TXT");
  EXPECT_EQ(net[0].Status, "BF");
  EXPECT_EQ(net[0].To, "ALL");
  EXPECT_EQ(net[0].AtBbs, "WW");
  EXPECT_EQ(net[0].From, "JA1DEF");
  EXPECT_EQ(net[0].Bid, netBid);
  EXPECT_NE(env.Read(net[0].Number).find("Weekly net on 145.000 MHz.\r\nAll welcome.\r\n"),
            std::string::npos);
  EXPECT_EQ(FileBidScan(netBid), -1);
  const auto personal = WithTitle("For Ichiro");
  ASSERT_EQ(personal.size(), 1u);
  EXPECT_EQ(personal[0].Status, "PF");
  EXPECT_EQ(personal[0].To, "JA1ABC");
  EXPECT_EQ(FileBidScan(personal[0].Bid), -1) << personal[0].Bid;
  EXPECT_NE(env.Read(personal[0].Number).find("Personal text.\r\n"), std::string::npos);
  EXPECT_TRUE(WithTitle("Client bulletin").size() == 1) << "FBB never offers ours back";

  // The second exchange: only what is new since.
  Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW", "Second net", {"More."});
  const int before = Table().Count();
  EXPECT_EQ(FwdExchange(), FwdEnd::Normal) << env.Read("LOG.TXT");
  EXPECT_EQ(Table().Count(), before + 1);
  EXPECT_EQ(WithTitle("Second net").size(), 1u);
  EXPECT_EQ(WithTitle("Net tonight").size(), 1u);
  EXPECT_EQ(env.Read("LOG.TXT").find("SEND>NO\r"), std::string::npos) << "nothing refused";
  EXPECT_EQ(mail.Status, "P ");
}

// The serial line here is a bridge into FBB's telnet port, which doubles every 0xFF byte: not
// a line for compressed data. With XON/XOFF (which takes Ctrl-Q and Ctrl-S) the program offers
// FBB batches of plain texts.
TEST_F(ForwardFbbTest, OverASerialLineTheBatchesGoAsPlainTexts) {
  if (!PtyLink::Available()) GTEST_SKIP() << PtyLink::kMissing;
  PtyLink link(Server());
  AppSettings().Device = link.Path();
  AppSettings().XFlow = 1;
  Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW", "Pty net", {"Over the line."});
  Own("B$", "ALL", "WW", "Pty client", "Sent over the line.\r\n");

  EXPECT_EQ(FwdExchange(), FwdEnd::Normal) << env.Read("LOG.TXT");
  EXPECT_EQ(WithTitle("Pty client")[0].Status, "BF");
  ASSERT_EQ(WithTitle("Pty net").size(), 1u) << env.Read("LOG.TXT");
  EXPECT_NE(env.Read(WithTitle("Pty net")[0].Number).find("Over the line.\r\n"), std::string::npos);
  const std::string log = env.Read("LOG.TXT");
  EXPECT_NE(log.find("SEND>[VXQ-4.3-F$]\r"), std::string::npos) << log;
  EXPECT_NE(log.find("SEND>FB B JA1ABC WW ALL "), std::string::npos) << log;
  // Nothing more on either side: FBB ends with "FQ".
  EXPECT_NE(log.find("SEND>FF\r\r\nRecive>FQ\r\n"), std::string::npos) << log;
}

// Count of `part` in `text`.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Lines of Japanese and English, about 1 KB.
std::vector<std::string> NetText(int n) {
  std::vector<std::string> lines;
  for (int k = 0; k < 12; ++k)
    lines.push_back(ToSjis("本日の移動運用は富士山五合目から。周波数は４３３．００ＭＨｚ ①～") +
                    " #" + std::to_string(n) + "/" + std::to_string(k));
  lines.push_back("73 de JA1DEF");
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

TEST_F(ForwardFbbTest, TwentyEachWayCompressedInBatchesThenNothingMoves) {
  constexpr int kEach = 20;
  // BIDs of our own apart from the other tests' (FBB refuses a BID it has, rightly), when
  // the tests share one FBB.
  WritePrivateProfileString("Mail", "NextNumber", "300", AppState().SettingsPath);
  for (int n = 0; n < kEach; ++n)
    Server().Post(kFbbUser.call, kFbbUser.password, n % 4 == 3 ? "SP JA1ABC" : "SB ALL @ WW",
                  ToSjis("ＦＢＢから ") + std::to_string(n), NetText(n));
  for (int n = 0; n < kEach; ++n)
    Own(n % 4 == 3 ? "P " : "B$", n % 4 == 3 ? "JA1DEF" : "ALL", n % 4 == 3 ? "JA1BBS" : "WW",
        ToSjis("当局から ") + std::to_string(n), Joined(NetText(100 + n)));
  const int own = Table().Count();

  EXPECT_EQ(FwdExchange(), FwdEnd::Normal) << env.Read("LOG.TXT");
  const std::string log = env.Read("LOG.TXT");
  EXPECT_NE(log.find("SEND>[VXQ-4.3-B1F$]\r"), std::string::npos);
  // Five proposals a turn each way, compressed ("FA"), each turn ended by its checksum.
  EXPECT_EQ(Count(log, "SEND>FA "), size_t{kEach});
  EXPECT_EQ(Count(log, "Recive>FA "), size_t{kEach});
  EXPECT_EQ(Count(log, "SEND>F> "), size_t{kEach / 5});
  EXPECT_EQ(Count(log, "Recive>F> "), size_t{kEach / 5});
  for (int i = own - kEach; i < own; ++i) EXPECT_EQ(Table()[i].Status[1], 'F') << i;

  // Every one of FBB's arrived once, its Japanese text as FBB had it.
  for (int n = 0; n < kEach; ++n) {
    const auto got = WithTitle(ToSjis("ＦＢＢから ") + std::to_string(n));
    ASSERT_EQ(got.size(), 1u) << n;
    EXPECT_EQ(got[0].Status, n % 4 == 3 ? "PF" : "BF");
    EXPECT_NE(env.Read(got[0].Number).find(Joined(NetText(n))), std::string::npos) << n;
  }
  // FBB holds ours, and decompressed them right. They are among the last it numbered (its
  // list of everything may stop short of them when other tests' messages are there too).
  const int newest = ListedNumber(Server().List(kFbbSysop.call, kFbbSysop.password, "101-"),
                                  ToSjis("当局から ") + std::to_string(kEach - 1));
  ASSERT_GT(newest, 0);
  const std::string list = Server().List(
      kFbbSysop.call, kFbbSysop.password,
      std::to_string(std::max(101, newest - 2 * kEach)) + "-" + std::to_string(newest + 1));
  for (int n : {0, 3, kEach - 1}) {
    const int atFbb = ListedNumber(list, ToSjis("当局から ") + std::to_string(n));
    ASSERT_GT(atFbb, 0) << list;
    FbbSession sysop = Server().Login(kFbbSysop.call, kFbbSysop.password);
    sysop.Send("R " + std::to_string(atFbb));
    const std::string read = sysop.ReadUntil("--- End of message#");
    sysop.Logout();
    EXPECT_NE(read.find(Joined(NetText(100 + n))), std::string::npos) << read;
  }

  // Nothing new on either side: our "FF", FBB's "FQ", nothing stored or sent.
  env.Write("LOG.TXT", "");
  const int before = Table().Count();
  EXPECT_EQ(FwdExchange(), FwdEnd::Normal) << env.Read("LOG.TXT");
  EXPECT_EQ(Table().Count(), before);
  const std::string second = env.Read("LOG.TXT");
  EXPECT_NE(second.find("SEND>FF\r\r\nRecive>FQ\r\n"), std::string::npos) << second;
  EXPECT_EQ(second.find("FA "), std::string::npos) << second;
}

// A compressed transfer that breaks off resumes from its offset: FBB, asked "!N", sends the rest
// after the N bytes we kept, and the text comes out whole.
TEST_F(ForwardFbbTest, ABrokenCompressedTransferResumesWhereItStopped) {
  std::vector<std::string> lines;
  for (int k = 0; k < 60; ++k)
    lines.push_back(ToSjis("再開の試験 行 ") + std::to_string(k) + " " +
                    std::string(k % 7 + 20, 'a' + k % 26));
  Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW", "Resumed net", lines);
  {
    // The line goes down after the login, the proposal and a few hundred bytes of blocks.
    PacedChannel fade(Server().port());
    fade.Unpaced();
    fade.CutAfter(600);
    AppSettings().Device = fade.Device();
    EXPECT_EQ(FwdExchange(), FwdEnd::ReceiveFailed) << env.Read("LOG.TXT");
  }
  EXPECT_TRUE(WithTitle("Resumed net").empty());
  const std::string part = env.Path(kPartFileName);
  ASSERT_TRUE(std::filesystem::exists(part));

  AppSettings().Device = "tcp:127.0.0.1:" + std::to_string(Server().port());
  env.Write("LOG.TXT", "");
  EXPECT_EQ(FwdExchange(), FwdEnd::Normal) << env.Read("LOG.TXT");
  const std::string log = env.Read("LOG.TXT");
  EXPECT_NE(log.find("SEND>FS !"), std::string::npos) << log;
  const auto got = WithTitle("Resumed net");
  ASSERT_EQ(got.size(), 1u) << log;
  EXPECT_NE(env.Read(got[0].Number).find(Joined(lines)), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(part));
}

// Figures, not a test: with VXQ_FIGURES=mbl, plain or b1 one round of 20 messages of 2 KB each
// way over a simulated 1 200 bit/s channel (support/paced_channel.h), FBB made to offer the
// specified exchange (no F), batches of plain texts (F) or its compressed ones (B1F). The
// times go to standard output.
TEST_F(ForwardFbbTest, FigureOfARoundOnA1200BitChannel) {
  const char* mode = std::getenv("VXQ_FIGURES");
  if (mode == nullptr) GTEST_SKIP() << "figures only with VXQ_FIGURES=mbl|plain|b1";
  const std::string m = mode;
  const std::string sid = "AB1FHMRX$";
  PacedChannel channel(Server().port(), m == "b1" ? "" : sid, m == "mbl" ? "AHMRX$" : "AFHMRX$");
  AppSettings().Device = channel.Device();
  AppSettings().RcvTimeOut = 5;
  AppSettings().SendTimeOut = 5;
  // Prose, as bulletins are: 2 KB pieces of this program's README (English) and of its
  // Japanese manual (its text in Shift-JIS), in turn.
  std::ifstream readme(std::string(VXQ_TEST_DATA) + "/../../README.md", std::ios::binary);
  std::ifstream manual(std::string(VXQ_TEST_DATA) + "/../../docs/manual/ja/index.html",
                       std::ios::binary);
  std::stringstream enIn, jaIn;
  enIn << readme.rdbuf();
  jaIn << manual.rdbuf();
  auto crlf = [](const std::string& t) {
    std::string out;
    bool tag = false;
    for (char c : t) {
      if (c == '<') tag = true;
      if (!tag && c == '\n')
        out += "\r\n";
      else if (!tag && c != '\r')
        out += c;
      if (c == '>') tag = false;
    }
    return out;
  };
  const std::string en = crlf(enIn.str());
  const std::string ja = ToSjis(crlf(jaIn.str()));
  ASSERT_GT(en.size(), 8000u);
  ASSERT_GT(ja.size(), 8000u);
  auto text = [&](int n) {
    const std::string& from = n % 2 == 0 ? en : ja;
    const size_t start =
        from.find("\r\n", static_cast<size_t>(n) * 1499 % (from.size() - 2400)) + 2;
    const size_t end = from.find("\r\n", start + 2000) + 2;
    std::string t = from.substr(start, end - start);
    // FBB ends a text at a line "/EX" and takes "." lines as they are; no empty lines.
    std::string out;
    for (size_t at = 0; at < t.size();) {
      const size_t e = t.find("\r\n", at);
      const std::string line = t.substr(at, e - at);
      if (!line.empty() && line.rfind("/EX", 0) != 0) out += line + "\r\n";
      at = e + 2;
    }
    return out;
  };
  auto lines = [](const std::string& t) {
    std::vector<std::string> out;
    for (size_t at = 0; at < t.size();) {
      const size_t end = t.find("\r\n", at);
      out.push_back(t.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  long bytes = 0;
  for (int n = 0; n < 20; ++n) {
    Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW",
                  "Figure FBB " + std::to_string(n), lines(text(n)));
    Own("B$", "ALL", "WW", "Figure own " + std::to_string(n), text(n + 1));
    bytes += static_cast<long>(text(n).size() + text(n + 1).size());
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FwdExchange(), FwdEnd::Normal) << env.Read("LOG.TXT");
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(WithTitle("Figure FBB 19").size(), 1u);
  std::printf(
      "FIGURE %s: %.1f s for 20 x 2 KB each way (%ld bytes of text); on the air %.1f s, "
      "%ld bytes up, %ld down\n",
      mode, seconds, bytes, static_cast<double>(channel.AirTime().count()) / 1000,
      channel.BytesUp(), channel.BytesDown());
}

}  // namespace
}  // namespace vxq

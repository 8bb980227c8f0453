// The harness around the real FBB: that it starts a usable BBS, that its helpers see what FBB
// holds, that the forwarding partner gets the queued mail, and that the serial line works.
#include "support/fbb_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <regex>

namespace vxq::test {
namespace {

constexpr const char* kFbbSid = "[FBB-7.0.11-AB1FHMRX$]";

// "Message # 101 is sent @ JA1ABC  Bid: 101_JA1BBS ..." -> 101
int MessageNumber(const std::string& confirmation) {
  std::smatch m;
  return std::regex_search(confirmation, m, std::regex("Message # (\\d+) is sent"))
             ? std::stoi(m[1])
             : 0;
}

std::string LastLine(const std::string& text) {
  std::string t = text.substr(0, text.size() - 2);  // without the final CR LF
  return t.substr(t.rfind('\n') + 1);
}

class FbbServerTest : public FbbSuite {
 protected:
  // Posts a bulletin to ALL @ WW as the plain user and returns its number.
  int PostBulletin(const std::string& title) {
    std::string answer = Server().Post(kFbbUser.call, kFbbUser.password, "SB ALL @ WW", title,
                                       {"Weekly net on 145.000 MHz.", "All welcome."});
    int n = MessageNumber(answer);
    EXPECT_GT(n, 0) << answer;
    return n;
  }
};

TEST_F(FbbServerTest, UserLogsInPostsListsAndReadsBack) {
  {
    FbbSession s = Server().Connect();
    std::string banner = s.Login(kFbbUser.call, kFbbUser.password);
    EXPECT_NE(banner.find(std::string("\r\n") + kFbbSid + "\r\n"), std::string::npos) << banner;
    EXPECT_EQ(LastLine(banner).back(), '>') << banner;
    s.Logout();
  }
  int n = PostBulletin("Net tonight 2100 JST");
  std::string list = Server().List(kFbbUser.call, kFbbUser.password,
                                   std::to_string(n) + "-" + std::to_string(n + 9));
  // To at column 19, @BBS at 25, From at 33, title at 50.
  EXPECT_TRUE(std::regex_search(
      list,
      std::regex("\r\n" + std::to_string(n) +
                 " +B\\$L +\\d+ ALL   @WW     JA1DEF \\d{4}/\\d{4} Net tonight 2100 JST\r\n")))
      << list;
  std::string read = Server().Read(kFbbUser.call, kFbbUser.password, n);
  EXPECT_NE(read.find("Subject     : Net tonight 2100 JST\r\n"), std::string::npos) << read;
  EXPECT_NE(read.find("Weekly net on 145.000 MHz.\r\nAll welcome.\r\n"), std::string::npos) << read;
}

TEST_F(FbbServerTest, PartnerIsOfferedTheQueuedBulletin) {
  int n = PostBulletin("For the partner");
  FbbSession s = Server().Connect();
  std::string banner = s.Login(kFbbPartner.call, kFbbPartner.password);
  EXPECT_NE(banner.find(kFbbSid), std::string::npos) << banner;
  EXPECT_EQ(s.Command("[VXQ-4.3-$]"), ">\r\n");
  s.Send("F>");
  // Refuse every offer (another test of this suite may have queued more); FBB hangs up after
  // the last one.
  std::vector<std::string> offers;
  while (true) {
    std::string line;
    try {
      line = s.ReadLine();
    } catch (const std::runtime_error&) {
      ASSERT_TRUE(s.Closed()) << "no offer and no hang-up after F>";
      break;
    }
    offers.push_back(line);
    s.Send("NO");
    s.Send(">");
  }
  EXPECT_NE(std::find(offers.begin(), offers.end(),
                      "SB ALL @ WW < JA1DEF $" + std::to_string(n) + "_JA1BBS"),
            offers.end())
      << ::testing::PrintToString(offers);
}

TEST_F(FbbServerTest, PtyLinkCarriesOneSessionPerLineUp) {
  if (!PtyLink::Available()) GTEST_SKIP() << PtyLink::kMissing;
  PtyLink link(Server());
  {
    FbbSession tty = FbbSession::Tty(link.Path());
    std::string banner = tty.Login(kFbbPartner.call, kFbbPartner.password);
    EXPECT_NE(banner.find(kFbbSid), std::string::npos) << banner;
    tty.Logout();  // FBB hangs up: the terminal reads EIO
    EXPECT_TRUE(tty.Closed());
  }
  link.WaitReady();  // a new terminal for the next session
  FbbSession tty = FbbSession::Tty(link.Path());
  EXPECT_NO_THROW(tty.ReadUntil("Callsign : "));
}

TEST(FbbServer, StopsItsDaemonAndRemovesItsFolder) {
  if (!FbbServer::Available()) GTEST_SKIP() << FbbServer::kMissing;
  std::string dir;
  int port = 0;
  {
    FbbServer server;
    dir = server.Dir();
    port = server.port();
    EXPECT_LE(dir.size(), 40u);
  }
  struct stat st {};
  EXPECT_NE(::stat(dir.c_str(), &st), 0) << dir;
  EXPECT_THROW(FbbSession::Tcp(port), std::runtime_error);
}

}  // namespace
}  // namespace vxq::test

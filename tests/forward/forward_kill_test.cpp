// vxq forward killed after the partner took a mail (a power cut, a systemd stop gone wrong), then
// run again: mail has no BID, so only the "F" written into FILE.IDX as the partner takes it keeps
// the next exchange from offering it again. Both forms of the exchange: the specified one (offer,
// "OK", text, ">") and FBB's batch (proposals, "FS", text, the partner's next line). Real
// processes: vxq against the vxq_peer program on a pseudo-terminal, killed with SIGKILL while
// the peer stalls.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "forward/fbb_proposal.h"
#include "store/store_text.h"
#include "support/test_env.h"
#include "support/vxq_kill.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using test::ProgramRun;
using test::Vxq;

struct KillCase {
  const char* name;
  const char* sid;  // the partner's
  // After the login: the first mail taken, then the step at which vxq is killed (`killAt`,
  // in its output: shown after the mark is due).
  std::string killed;
  std::string killAt;
  // After the login of the next exchange: the second mail only, then the end.
  std::string resumed;
};

// Where a script expects a mail's text: "@1@" for message 1, "@2@" for message 2 (the test
// fills in its lines as the exchange sends them without compression: title, text, Ctrl-Z).
std::string PlainText(const char* number) { return std::string("@") + number + "@"; }

KillCase Specified() {
  return {
      "specified", "[MBL-1.0-$]",
      "send >\nhas SP JA1DEF\nsend OK\n" + PlainText("1") + "send >\nhas SP JA1GHI\n",
      "[title] Two",
      "send >\nhas SP JA1GHI\nsend OK\n" + PlainText("2") + "send >\nexpect F>\ndelay 200\ndrop\n"};
}

KillCase Batch() {
  // The partner takes the first, keeps the second for later and proposes one of its own: its
  // first line says the mail came through.
  const std::string theirs = "FB P JA1DEF JA1ABC JA1ABC 101_JA1BBS 10";
  return {"batch", "[FBB-5.15-FHM$]",
          "has 1_JA1ABC\nhas 2_JA1ABC\nhas F>\nsend FS +=\n" + PlainText("1") + "send " + theirs +
              "\nsend " + ProposalEnd({theirs}) + "\nexpect FS +\n",
          "[info] ＦＷＤ転送 受信中",
          // Proposed again: the second only.
          "has 2_JA1ABC\nhas F>\nsend FS +\n" + PlainText("2") + "send FQ\n"};
}

class ForwardKill : public ::testing::TestWithParam<KillCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vxq(env, "set Config MyCall JA1ABC").status, 0);
    ASSERT_EQ(Vxq(env, "connect-script R Callsign S JA1ABC").status, 0);
    for (const char* mail : {"JA1DEF One", "JA1GHI Two"}) {
      const std::string to(mail, 6), title(mail + 7);
      env.Write("text.txt", title + " text.\r\n");
      const ProgramRun post = Vxq(env, "post --mail --to " + to + " --at JA1BBS --title " + title +
                                           " --no-signature '" + env.Path("text.txt") + "'");
      ASSERT_EQ(post.status, 0) << post.out;
    }
  }
  // `script` after the login, the texts filled in.
  std::string Script(std::string script) const {
    for (const auto& [number, title] : {std::pair{"1", "One"}, std::pair{"2", "Two"}}) {
      const size_t at = script.find(PlainText(number));
      if (at == std::string::npos) continue;
      std::string lines = std::string("expect ") + title + "\n";
      for (const std::string& line : SplitLines(env.Read(number))) lines += "expect " + line + "\n";
      script.replace(at, PlainText(number).size(), lines + "expect \\x1a\n");
    }
    return Login() + script;
  }
  std::string Login() const {
    return std::string("wake\nsend Callsign :\nexpect JA1ABC\nsend ") + GetParam().sid +
           "\nsend (1) JA1BBS BBS>\nhas [VXQ-4.3-\n";
  }

  test::TestEnv env;
};

TEST_P(ForwardKill, TheMailTakenBeforeTheKillIsNotOfferedAgain) {
  {
    test::PeerProgram peer =
        test::StartPeerAsDevice(env, Script(GetParam().killed + "delay 60000\n"));
    ASSERT_FALSE(peer.device.empty());
    const bool killed = test::KillVxqWhenSeen(env, "forward", "vxq.out", GetParam().killAt);
    peer.Finish();
    ASSERT_TRUE(killed) << env.Read("vxq.out") << env.Read("peer.err");
  }
  const std::string index = env.Read("FILE.IDX");
  EXPECT_NE(index.find("1\tTXT\tNON\tPF\t"), std::string::npos) << index;
  EXPECT_NE(index.find("2\tTXT\tNON\tP \t"), std::string::npos) << index;

  test::PeerProgram peer = test::StartPeerAsDevice(env, Script(GetParam().resumed));
  ASSERT_FALSE(peer.device.empty());
  const ProgramRun run = Vxq(env, "forward");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(peer.Finish().status, 0) << env.Read("peer.err");
}

INSTANTIATE_TEST_SUITE_P(BothExchanges, ForwardKill, ::testing::Values(Specified(), Batch()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vxq

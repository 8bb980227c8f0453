// vxq forward as a headless station runs it: against the vxq_peer program on a
// pseudo-terminal, in real time (a second or two).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using namespace test;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ForwardVerb, OneExchangeEndsWithTheMarksAndTheNewMessageInTheIndex) {
  TestEnv env;
  env.Write("bbs.peer",
            "wake\n"
            "send Callsign :\n"
            "expect JA1ABC\n"
            "send [MBL-1.0-$]\n"
            "send (1) JA1BBS BBS>\n"
            "expect [VXQ-4.3-$]\n"
            "send >\n"
            "expect SB ALL @ WW < JA1ABC $1_JA1ABC\n"
            "send N - BID\n"
            "send >\n"
            "expect F>\n"
            "send SB ALL @ WW < JA1DEF $101_JA1BBS\n"
            "expect OK\n"
            "send Net tonight 2100 JST\n"
            "send Weekly net on 145.000 MHz.\n"
            "send \\x1a\n"
            "expect F>\n"
            "delay 200\n"
            "drop\n");
  test::PeerProgram peer = test::StartPeer(env, "--limit 30", "bbs.peer");
  ASSERT_TRUE(peer.pipe);
  ASSERT_FALSE(peer.device.empty());
  const std::string dev = peer.device;

  ASSERT_EQ(Vxq(env, "set Config MyCall JA1ABC").status, 0);
  ASSERT_EQ(Vxq(env, "set Config Device " + dev).status, 0);
  ASSERT_EQ(Vxq(env, "connect-script R Callsign S JA1ABC").status, 0);
  env.Write("net.txt", "Bring a radio.\r\n");
  ASSERT_EQ(Vxq(env, "post --bulletin --to ALL --at WW --title 'Own net' --no-signature " +
                         env.Path("net.txt"))
                .status,
            0);

  VxqRun run = Vxq(env, "--monitor forward");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "[info] ＦＷＤ転送 ＳＩＤ送信\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "[info] ＦＷＤ転送 受信中\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "SB ALL @ WW < JA1DEF $101_JA1BBS\r\n")) << "the monitor: " << run.out;
  EXPECT_FALSE(Has(run.out, "Weekly net")) << "received text is not shown";

  EXPECT_EQ(peer.Finish().status, 0) << env.Read("peer.err");

  // The compaction at the end wrote the marks and the received message to the index.
  const std::string index = env.Read("FILE.IDX");
  EXPECT_TRUE(Has(index, "1\tTXT\tNON\tBF\t")) << index;
  EXPECT_TRUE(Has(index, "\tALL\tWW\tJA1DEF\t")) << index;
  EXPECT_TRUE(Has(index, "\t101_JA1BBS\tNet tonight 2100 JST\r\n")) << index;
}

TEST(ForwardVerb, RefusesWithoutAConnectScriptOrOnTheMailbox) {
  TestEnv env;
  ASSERT_EQ(Vxq(env, "set Config MyCall JA1ABC").status, 0);
  VxqRun run = Vxq(env, "forward");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.out, "ＲＢＢＳへのコネクト方法が指定されていません。")) << run.out;
  EXPECT_TRUE(Has(run.out, "vxq forward: no connect script")) << run.out;
  EXPECT_EQ(Vxq(env, "forward extra").status, 2);
  // In mode DJLMB the table holds the DJL mailbox, not the store the exchange works on.
  ASSERT_EQ(Vxq(env, "set Config Mode DJLMB").status, 0);
  EXPECT_EQ(Vxq(env, "forward").status, 2);
}

}  // namespace
}  // namespace vxq

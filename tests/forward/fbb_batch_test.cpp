// FBB's batch forwarding against a scripted partner that says what FBB 7.0.11 says: its SID,
// proposals with the "F>" checksum, "FS" answers with the B1 letters, compressed blocks
// (FBB's own, recorded in tests/data/lzhuf), "FF" and "FQ".
#include "forward/fbb_batch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/run_failure.h"
#include "core/sjis.h"
#include "core/state.h"
#include "forward/fbb_block.h"
#include "forward/forward_fixture.h"
#include "forward/lzhuf.h"
#include "forward/lzhuf_fixture.h"
#include "store/history_files.h"
#include "store/index_load.h"
#include "store/store_write.h"

namespace vxq {
namespace {

using namespace test;

// A message of ours as it goes compressed.
std::string Blocks(const std::string& title, const std::string& text) {
  return WriteFbbBlocks(title, 0, LzhufEncodeB1(text));
}

// A turn's proposals and its end line, as FBB writes and checks them.
std::vector<PeerStep> Proposals(const std::vector<std::string>& lines, bool expect) {
  std::vector<PeerStep> s;
  for (const std::string& l : lines) s.push_back(expect ? Expect(l) : Send(l));
  s.push_back(expect ? Expect(ProposalEnd(lines)) : Send(ProposalEnd(lines)));
  return s;
}

class FbbBatchTest : public ForwardTest {
 protected:
  FbbBatchTest() { AppState().LanguageEnglish = 1; }

  ScriptedPeer& Partner(const std::vector<PeerStep>& rest, const char* sid = kFbbSid,
                        const char* ours = "[VXQ-4.3-B1F$]") {
    return Bbs(rest, FbbLogin(sid, ours));
  }
  std::string Reason() const { return LastRunFailure().reason; }
  std::string PartPath() const { return PathJoin(AppState().ProgramDir, kPartFileName); }
};

TEST_F(FbbBatchTest, ProposesFiveAtATimeAndSendsWhatTheAnswerTakes) {
  // The first text is the one FBB compressed itself: our blocks are FBB's bytes.
  const std::string net = LzhufFixture("fbb_net_en.txt");
  Own(11, "B$", "ALL", "WW", "Net tonight 2100 JST", "11_JA1ABC", net);
  Own(12, "B$", "ALL", "WW", "known there", "12_JA1ABC", "x\r\n");
  Own(13, "P ", "JA1DEF", "", "later", "", "y\r\n");
  Own(14, "P ", "JA1DEF", "JA1BBS", "held there", "", "Held text.\r\n");
  Own(15, "B$", "ALL", "WW", "refused", "15_JA1ABC", "z\r\n");
  Own(16, "B$", "ALL", "JA", "sixth", "16_JA1ABC", "Sixth text.\r\n");
  Own(17, "P ", "JA1DEF", "JA1BBS", "seventh", "", "Seventh text.\r\n");
  const std::string seventh = LzhufEncodeB1("Seventh text.\r\n");
  ScriptedPeer& partner = Partner([&] {
    PeerScript s =
        Proposals({"FA B JA1ABC WW ALL 11_JA1ABC 149", "FA B JA1ABC WW ALL 12_JA1ABC 3",
                   "FA P JA1ABC JA1BBS JA1DEF 13_JA1ABC 3",
                   "FA P JA1ABC JA1BBS JA1DEF 14_JA1ABC 12", "FA B JA1ABC WW ALL 15_JA1ABC 3"},
                  true);
    Append(s, {Send("FS Y-=HR"),
               ExpectRaw(WriteFbbBlocks("Net tonight 2100 JST", 0, LzhufFixture("fbb_net_en.b1"))),
               ExpectRaw(Blocks("held there", "Held text.\r\n")),
               // FBB's turn: nothing; ours again with the rest (not the deferred one).
               Send("FF")});
    Append(s,
           Proposals({"FA B JA1ABC JA ALL 16_JA1ABC 13", "FA P JA1ABC JA1BBS JA1DEF 17_JA1ABC 15"},
                     true));
    // The sixth from the start; the seventh from an offset: the CRC and the length again, then
    // the rest, as FBB sends a resumed message.
    Append(s, {Send("FS +!10"), ExpectRaw(Blocks("sixth", "Sixth text.\r\n")),
               ExpectRaw(WriteFbbBlocks("seventh", 10, seventh.substr(0, 6) + seventh.substr(10))),
               Send("FF"), Expect("FQ")});
    return s;
  }());

  EXPECT_EQ(Run(), FwdEnd::Normal) << Reason();
  EXPECT_TRUE(partner.Done() && partner.Failures().empty()) << partner.Report();
  const char* marks[] = {"BF", "BF", "P ", "PF", "BF", "BF", "PF"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Table()[i + 1].Status, marks[i]) << i + 11;
  EXPECT_TRUE(Received(7).empty());
}

TEST_F(FbbBatchTest, TakesTheirProposalsByBidAndStoresWhatComes) {
  FileDataBaseAdd(UserFile(kBidFile), "102_JA1BBS");  // read earlier by an AutoPilot run
  const std::string ja = LzhufFixture("fbb_bulletin_ja.txt");
  const std::string title = ToSjis("テスト 日本語");
  PeerScript s = {Expect("FF")};
  Append(s,
         Proposals({"FA B JA1DEF WW ALL 101_JA1BBS 2522", "FA B JA1DEF WW ALL 102_JA1BBS 40",
                    "FA B JA1DEF WW ALL 101_JA1BBS 2522", "FA P JA1DEF JA1ABC JA1ABC 103_JA1BBS 4"},
                   false));
  // New, known, offered twice in one turn, new.
  Append(s,
         {Expect("FS +--+"), SendRaw(WriteFbbBlocks(title, 0, LzhufFixture("fbb_bulletin_ja.b1"))),
          SendRaw(WriteFbbBlocks("Short personal", 0, LzhufFixture("fbb_personal_en.b1"))),
          // Ours: nothing; FBB has nothing either.
          Expect("FF"), Send("FQ")});
  ScriptedPeer& partner = Partner(s);

  EXPECT_EQ(Run(), FwdEnd::Normal) << Reason();
  EXPECT_TRUE(partner.Done() && partner.Failures().empty()) << partner.Report();
  const auto got = Received(0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Status, "BF");
  EXPECT_EQ(got[0].To, "ALL");
  EXPECT_EQ(got[0].AtBbs, "WW");
  EXPECT_EQ(got[0].From, "JA1DEF");
  EXPECT_EQ(got[0].Bid, "101_JA1BBS");
  EXPECT_EQ(got[0].Title, title);
  EXPECT_EQ(f.env.Read(got[0].Number), ja) << "Japanese intact";
  EXPECT_EQ(got[1].Status, "PF");
  EXPECT_EQ(got[1].Bid, "103_JA1BBS");
  EXPECT_EQ(f.env.Read(got[1].Number), LzhufFixture("fbb_personal_en.txt"));
  EXPECT_EQ(FileBidScan("101_JA1BBS"), -1);
  EXPECT_EQ(FileBidScan("103_JA1BBS"), -1) << "a MID is known too: the mail comes once";
}

TEST_F(FbbBatchTest, WithoutBTheTextsGoAsInTheSpecifiedExchange) {
  Own(11, "B$", "ALL", "WW", "Own net", "11_JA1ABC", "Bring a radio.\r\n/EX is no end\r\n");
  PeerScript s = Proposals({"FB B JA1ABC WW ALL 11_JA1ABC 31"}, true);
  Append(s, {Send("FS +"), Expect("Own net"), Expect("Bring a radio."), Expect(" /EX is no end"),
             Expect(kCtrlZ)});
  // A compressed text we did not offer to take is refused.
  Append(s, Proposals({"FB B JA1DEF WW ALL 101_JA1BBS 40", "FA B JA1DEF WW ALL 102_JA1BBS 40"},
                      false));
  Append(s, {Expect("FS +-")});
  Append(s, FbbSends("Net tonight", {"Weekly net.", "All welcome."}));
  Append(s, {Expect("FF"), Send("FQ")});
  ScriptedPeer& partner = Partner(s, "[FBB-5.15-FHM$]", "[VXQ-4.3-F$]");

  EXPECT_EQ(Run(), FwdEnd::Normal) << Reason();
  EXPECT_TRUE(partner.Done() && partner.Failures().empty()) << partner.Report();
  EXPECT_EQ(Table()[1].Status, "BF");
  const auto got = Received(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Title, "Net tonight");
  EXPECT_EQ(f.env.Read(got[0].Number), "Weekly net.\r\nAll welcome.\r\n");
}

// A store one message short of its limit: the first new proposal is taken, the next deferred
// (a known BID needs no room), so the partner keeps it instead of sending a text the store then
// refuses; the exchange ends after the turn as failed, with the limit named.
TEST_F(FbbBatchTest, WhatTheFullStoreCannotTakeIsDeferredAndTheExchangeFails) {
  std::string index;
  for (int n = 1; n < kIndexMaxCount; ++n)
    index += std::to_string(n) + "\tTXT\tNON\tBF\t4\tALL\tJPN\tJA2ABC\t261220\t1234\t\tt\r\n";
  f.env.Write("FILE.IDX", index);
  FileDataBaseAdd(UserFile(kBidFile), "102_JA1BBS");
  PeerScript s = {Expect("FF")};
  Append(s, Proposals({"FB B JA1DEF WW ALL 101_JA1BBS 40", "FB B JA1DEF WW ALL 102_JA1BBS 40",
                       "FB B JA1DEF WW ALL 103_JA1BBS 40"},
                      false));
  Append(s, {Expect("FS +-=")});
  Append(s, FbbSends("Net tonight", {"Weekly net."}));
  ScriptedPeer& partner = Partner(s, "[FBB-5.15-FHM$]", "[VXQ-4.3-F$]");

  EXPECT_EQ(Run(), FwdEnd::ReceiveFailed);
  EXPECT_TRUE(partner.Done() && partner.Failures().empty()) << partner.Report();
  EXPECT_EQ(Reason(), StoreFullText());
  EXPECT_TRUE(Logged(StoreFullText() + ": FB B JA1DEF WW ALL 103_JA1BBS 40")) << Log();
  EXPECT_NE(f.env.ui.panels[Panel::Info].find("2520 messages"), std::string::npos)
      << f.env.ui.panels[Panel::Info];
  const auto got = Received(0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Bid, "101_JA1BBS");
  EXPECT_TRUE(StoreFull());
}

TEST_F(FbbBatchTest, ErrorsEndTheExchangeWithTheReasonNamed) {
  const std::string good = WriteFbbBlocks("T", 0, LzhufEncodeB1("text\r\n"));
  std::string badSum = good;
  badSum.back() = static_cast<char>(badSum.back() ^ 1);
  std::string badCrc = WriteFbbBlocks("T", 0, "\x01\x02" + LzhufEncodeB1("text\r\n").substr(2));
  const std::vector<std::string> one{"FA B JA1DEF WW ALL 101_JA1BBS 6"};
  const struct {
    const char* why;
    PeerScript partner;  // after our "FF"
    std::string reason;
  } rows[] = {
      {"a wrong checksum of the proposals",
       {Send(one[0]), Send("F> 00")},
       "the proposals' checksum does not match: F> 00"},
      {"a proposal with a missing field",
       {Send("FA B JA1DEF WW ALL 101_JA1BBS"), Send("F>")},
       "a proposal of 6 fields, not seven: FA B JA1DEF WW ALL 101_JA1BBS"},
      {"six proposals",
       {Send(one[0]), Send(one[0]), Send(one[0]), Send(one[0]), Send(one[0]), Send(one[0])},
       "more than five proposals"},
      {"a block whose checksum does not match",
       [&] {
         PeerScript p = Proposals(one, false);
         Append(p, {Expect("FS +"), SendRaw(badSum)});
         return p;
       }(),
       "checksum error"},
      {"a text whose CRC does not match",
       [&] {
         PeerScript p = Proposals(one, false);
         Append(p, {Expect("FS +"), SendRaw(badCrc)});
         return p;
       }(),
       "CRC error (the compressed data is damaged)"},
      {"FBB's own error line",
       {Send("*** Protocol error: The number of answers does not match the number of proposals.")},
       "the partner sent a line outside the protocol: *** Protocol error: The number of answers "
       "does not match the number of proposals."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    f.peer.reset();
    PeerScript s = {Expect("FF")};
    Append(s, row.partner);
    Append(s, {Delay(100), Drop()});
    Partner(s);
    EXPECT_EQ(Run(), FwdEnd::ProtocolError);
    EXPECT_EQ(Reason(), row.reason);
    // FBB is told, as it tells its partners, before the link goes down (the disconnect's
    // own line comes last).
    const auto& sent = f.peer->BbsLines();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "*** Protocol error: " + row.reason);
    EXPECT_TRUE(Received(0).empty());
  }

  // Our proposal answered with more signs than proposals: nothing is sent nor marked.
  Own(11, "B$", "ALL", "WW", "Own net", "11_JA1ABC", "x\r\n");
  f.peer.reset();
  PeerScript s = Proposals({"FA B JA1ABC WW ALL 11_JA1ABC 3"}, true);
  Append(s, {Send("FS ++"), Delay(100), Drop()});
  Partner(s);
  EXPECT_EQ(Run(), FwdEnd::ProtocolError);
  EXPECT_EQ(Reason(), "2 answers to 1 proposals");
  EXPECT_EQ(Table()[1].Status, "B$");
}

TEST_F(FbbBatchTest, SentIsMarkedOnlyOnceThePartnerGoesOn) {
  Own(11, "B$", "ALL", "WW", "Own net", "11_JA1ABC", "Bring a radio.\r\n");
  PeerScript s = Proposals({"FA B JA1ABC WW ALL 11_JA1ABC 16"}, true);
  // The line drops after our blocks, before FBB's next line: they may not have arrived.
  Append(s, {Send("FS +"), ExpectRaw(Blocks("Own net", "Bring a radio.\r\n")), Drop()});
  Partner(s);
  EXPECT_EQ(Run(), FwdEnd::LinkFailed);
  EXPECT_EQ(Table()[1].Status, "B$") << "offered again next time; FBB refuses a BID it has";
}

TEST_F(FbbBatchTest, ABrokenTransferResumesFromItsOffset) {
  const std::string b1 = LzhufFixture("fbb_long_en.b1");
  const std::string text = LzhufFixture("fbb_long_en.txt");
  const std::string whole = WriteFbbBlocks("Long English", 0, b1);
  PeerScript s = {Expect("FF")};
  Append(s, Proposals({"FA B JA1DEF WW ALL 102_JA1BBS 19055"}, false));
  // The link goes down after 1 000 bytes of the blocks.
  Append(s, {Expect("FS +"), SendRaw(whole.substr(0, 1000)), Delay(100), Drop()});
  Partner(s);
  EXPECT_EQ(Run(), FwdEnd::ReceiveFailed);
  EXPECT_TRUE(Received(0).empty());
  std::string part;
  ASSERT_TRUE(ReadFile(PartPath(), part));

  // What came of the data: 1 000 bytes less the header (22) and the block counts (2 a block).
  const long held = 1000 - 22 - 2 * 4;
  f.peer.reset();
  s = {Expect("FF")};
  Append(s, Proposals({"FA B JA1DEF WW ALL 102_JA1BBS 19055"}, false));
  Append(s, {Expect("FS !" + std::to_string(held)),
             SendRaw(WriteFbbBlocks("Long English", held, b1.substr(0, 6) + b1.substr(held))),
             Expect("FF"), Send("FQ")});
  ScriptedPeer& partner = Partner(s);
  EXPECT_EQ(Run(), FwdEnd::Normal) << Reason();
  EXPECT_TRUE(partner.Done() && partner.Failures().empty()) << partner.Report();
  const auto got = Received(0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(f.env.Read(got[0].Number), text);
  EXPECT_FALSE(std::filesystem::exists(PartPath()));
}

TEST(FbbProposal, LinesAsFbbWritesAndReadsThem) {
  // FBB 7.0.11's own end lines for its proposals.
  EXPECT_EQ(ProposalEnd({"FA B JA1DEF WW ALL 101_JA1BBS 40"}), "F> 70");
  EXPECT_EQ(
      ProposalEnd({"FA P JA1DEF JA1ABC JA1ABC 103_JA1BBS 4", "FA B JA1DEF WW ALL 101_JA1BBS 2522",
                   "FA B JA1DEF WW ALL 102_JA1BBS 19055"}),
      "F> EB");
  EXPECT_TRUE(ProposalEndFits("F>", {"FA B JA1DEF WW ALL 101_JA1BBS 40"})) << "without one";
  EXPECT_FALSE(ProposalEndFits("F> 71", {"FA B JA1DEF WW ALL 101_JA1BBS 40"}));

  const struct {
    const char* line;
    std::vector<AnswerKind> kinds;
    long offset;  // of the last
  } rows[] = {
      {"FS +-=", {AnswerKind::Accept, AnswerKind::Reject, AnswerKind::Defer}, 0},
      {"FS YNLHRE",
       {AnswerKind::Accept, AnswerKind::Reject, AnswerKind::Defer, AnswerKind::Hold,
        AnswerKind::Refuse, AnswerKind::Error},
       0},
      {"FS =!1000", {AnswerKind::Defer, AnswerKind::Resume}, 1000},
      {"FS A25", {AnswerKind::Resume}, 25},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    std::vector<Answer> answers;
    std::string why;
    ASSERT_TRUE(ParseAnswers(row.line, answers, why)) << why;
    ASSERT_EQ(answers.size(), row.kinds.size());
    for (size_t k = 0; k < answers.size(); ++k) EXPECT_EQ(answers[k].kind, row.kinds[k]);
    EXPECT_EQ(answers.back().offset, row.offset);
  }
  std::vector<Answer> answers;
  std::string why;
  EXPECT_FALSE(ParseAnswers("FS +?", answers, why));
  EXPECT_EQ(why, "an answer of unknown sign \"?\"");
  EXPECT_FALSE(ParseAnswers("FS !", answers, why));
  EXPECT_EQ(
      AnswerLine({{AnswerKind::Accept, 0}, {AnswerKind::Resume, 12}, {AnswerKind::Reject, 0}}),
      "FS +!12-");
}

TEST(FbbProposal, TheSidOffersWhatBothSidesAndTheLineCanDo) {
  const struct {
    const char* sid;
    const char* ours;
  } rows[] = {
      {"[FBB-7.0.11-AB1FHMRX$]", "[VXQ-4.3-B1F$]"},
      {"[FBB-5.12-BFHM$]", "[VXQ-4.3-B1F$]"},  // B alone: FBB's first compressed form
      {"[FBB-5.11-FHM$]", "[VXQ-4.3-F$]"},     // batches, texts as they are
      {"[MBL-1.0-B$]", "[VXQ-4.3-$]"},         // B without F counts for nothing
      {"[MBL-1.0-$]", "[VXQ-4.3-$]"},
      {"JA1BBS BBS. [no SID]", "[VXQ-4.3-$]"},
  };
  for (const auto& row : rows) EXPECT_EQ(OwnSidFor(ParseSid(row.sid)), row.ours) << row.sid;
  EXPECT_FALSE(ParseSid("[FBB-5.12-BFHM$]").resume);
  EXPECT_TRUE(ParseSid("[FBB-7.0.11-AB1FHMRX$]").resume);

  // A line that does not pass every byte gets no compressed forms.
  TestEnv env;  // settings of this test's own
  const SidFeatures fbb = ParseSid("[FBB-7.0.11-AB1FHMRX$]");
  AppSettings().Device = "/dev/ttyS0";
  AppSettings().Link = "RS232C";
  AppSettings().XFlow = 0;
  EXPECT_TRUE(LineFeatures(fbb).compressed);
  AppSettings().XFlow = 1;  // XON/XOFF takes Ctrl-Q and Ctrl-S
  EXPECT_EQ(OwnSidFor(LineFeatures(fbb)), "[VXQ-4.3-F$]");
  AppSettings().XFlow = 0;
  AppSettings().Device = "agw:127.0.0.1:8000";  // the TNC-2 face takes Ctrl-C
  EXPECT_FALSE(LineFeatures(fbb).compressed);
  AppSettings().Device = "tcp:127.0.0.1:6300";  // telnet doubles IAC both ways
  EXPECT_TRUE(LineFeatures(fbb).resume);
}

}  // namespace
}  // namespace vxq

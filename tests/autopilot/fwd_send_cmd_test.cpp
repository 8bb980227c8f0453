// The send command of a stored message, and its failure on a dead line.
#include "autopilot/fwd_send_cmd.h"

#include <gtest/gtest.h>

#include "link/line.h"
#include "store/message_table.h"
#include "support/line_fixture.h"

namespace vxq {
namespace {

using namespace test;

MessageEntry Entry(std::string status, std::string to, std::string at, std::string bid) {
  MessageEntry e;
  e.Number = "7";
  e.Status = std::move(status);
  e.To = std::move(to);
  e.AtBbs = std::move(at);
  e.From = "JA1ABC";
  e.Bid = std::move(bid);
  return e;
}

TEST(SendCommandText, FieldsAppearOnlyWhenTheyApply) {
  struct Case {
    MessageEntry entry;
    bool sender;
    const char* want;
  } cases[] = {
      {Entry("B$", "ALL", "JPN", "12345_X"), false, "SB ALL @ JPN $12345_X"},
      // the forwarding form names the sender before the BID
      {Entry("B$", "ALL", "JPN", "12345_X"), true, "SB ALL @ JPN < JA1ABC $12345_X"},
      // no @BBS, no BID: a plain mail
      {Entry("P ", "JA1XYZ", "", ""), false, "SP JA1XYZ"},
      // a BID field without "$" in the status is not sent
      {Entry("B ", "ALL", "JPN", "99_X"), false, "SB ALL @ JPN"},
      // a one-character status has no second character to look at
      {Entry("P", "JA1XYZ", "JA1BBS", ""), false, "SP JA1XYZ @ JA1BBS"},
  };
  for (const auto& c : cases) EXPECT_EQ(SendCommandText(c.entry, c.sender), c.want);
}

TEST(FWDSendCmd, SendsTheLineAndFailsOnADeadLine) {
  LineFixture f;
  AppSettings().Link = "RS232C";
  Table().Append(Entry("B$", "ALL", "JPN", "12345_X"));
  ScriptedPeer& peer = f.PeerOnPty({Expect("SB ALL @ JPN $12345_X")});
  ASSERT_EQ(f.line->ComOpen(), 0);
  EXPECT_EQ(FWDSendCmd(*f.line, 1, false), 0);
  f.env.pump.Wait(-1, std::chrono::milliseconds(10));
  EXPECT_TRUE(peer.Done() && peer.Failures().empty()) << peer.Report();
  f.line->ComClose();
  EXPECT_EQ(FWDSendCmd(*f.line, 1, false), -1);
}

}  // namespace
}  // namespace vxq

namespace vxq {
namespace {

TEST(UploadLines, LinesThatWouldEndTheTextEarlyAreDefused) {
  const struct {
    const char* why;
    std::string text;
    std::vector<std::string> lines;
  } kCases[] = {
      {"ordinary lines go as they stand", "Net tonight\r\n\r\n73\r\n", {"Net tonight", "", "73"}},
      {"a quoted end mark", "/EX\r\n/ex is the end\r\nok\r\n", {" /EX", " /ex is the end", "ok"}},
      {"/E alone and /EXTRA-like words inside a line stay", "/E\r\nsee /EX\r\n", {"/E", "see /EX"}},
      {"Ctrl-Z anywhere is left out", "a\x1a b\r\n\x1a\r\n", {"a b", ""}},
  };
  for (const auto& c : kCases) EXPECT_EQ(UploadLines(c.text), c.lines) << c.why;
}

}  // namespace
}  // namespace vxq

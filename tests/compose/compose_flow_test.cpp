#include "compose/compose_flow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "compose/compose_send.h"
#include "core/sjis.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

// A received bulletin (1), a received mail (2), and own messages: an unsent bulletin (3), a
// sent one (4) and an unsent mail (5).
class ComposeFlowTest : public StoreTest {
 protected:
  // Writes an index of five entries and loads it. The message files themselves are not made here,
  // so a test that quotes a body writes file "1" or "2" first.
  ComposeFlowTest() {
    WriteStore({Entry(1, "B$", "ALL", "JPN", "JA2ABC", "261219", "Antenna"),
                Entry(2, "PF", "JA1XYZ", "JA1BBS", "JA2ABC", "261219", "Meeting"),
                Entry(3, "B$", "ALL", "JPN", "JA1XYZ", "261220", "Own"),
                Entry(4, "BF", "ALL", "JPN", "JA1XYZ", "261220", "Sent"),
                Entry(5, "P ", "JA2ABC", "", "JA1XYZ", "261220", "Mine")});
    Load();
  }
  static EditorContent Content(const std::string& to, const std::string& at,
                               const std::string& title, const std::string& text) {
    // The last field is the path of a work file; empty means that the text is all there is.
    return {to, at, title, text, ""};
  }
};

// A complete header, the empty line that ends it, and two body lines. Its subject differs from the
// index title "Antenna", so a test can tell which of the two was used.
constexpr const char* kFullHeader =
    "R:261219/1200Z @:JA2BBS.OSK.JPN.AS\r\n"
    "From: JA2ABC@JA2BBS.OSK.JPN.AS (Jiro)\r\n"
    "Subject: Antenna test\r\n"
    "Date: Sat, 19 Dec 26 12:00:00 +0900\r\n"
    "Message-ID: <1@JA2ABC>\r\n"
    "\r\n"
    "Line one\r\n"
    "Line two\r\n";

TEST_F(ComposeFlowTest, FollowUpWithFullHeaderQuotesTheBodyAfterTheReplyBlock) {
  env.Write("1", kFullHeader);
  env.Write("TOFIELD.DAT", "ALL\r\nJA\r\n");
  // Text left from an earlier message, which starting a reply must clear.
  env.Write("SEND.TXT", "left over\r\n");
  const auto d = FollowUp(1, nullptr);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text,
            "In-reply-to: JA2ABC@JA2BBS 's message of Sat, 19 Dec 26 12:00:00 +0900\r\n"
            "References: <1@JA2ABC> \r\n"
            "\r\n"
            ">Line one\r\n"
            ">Line two\r\n");
  // Taken from the Subject line, not from the index title.
  EXPECT_EQ(d->title, "RE:Antenna test");
  EXPECT_EQ(d->to, "ALL");
  EXPECT_EQ(d->atBbs, "JPN");
  EXPECT_FALSE(d->mail);
  EXPECT_EQ(d->toList, (std::vector<std::string>{"ALL", "JA"}));
  EXPECT_EQ(d->caption, ToSjis("掲示板返信書き込み"));
  EXPECT_EQ(env.Read("SEND.TXT"), "");
  EXPECT_EQ(AppState().ComposeType, "B");
  EXPECT_FALSE(env.ui.composeEnabled);
}

// The mail reply's block: the address cut at its first ".", the date and the id each
// optional, and the blank line only after a References line.
TEST_F(ComposeFlowTest, MailReplyBlocks) {
  // The blocks are compared to the last blank: after the id there is none when a date is present,
  // and one when it is not.
  struct Case {
    const char* header;
    const char* block;
  } cases[] = {
      {"From: JA2ABC@JA2BBS.OSK (Jiro)\r\nDate: D1\r\nMessage-ID: <m>\r\n",
       "In-reply-to: JA2ABC@JA2BBS 's message of D1\r\nReferences: <m>\r\n\r\n"},
      {"From: JA2ABC@JA2BBS.OSK\r\nDate: D1\r\n",
       "In-reply-to: JA2ABC@JA2BBS 's message of D1\r\n"},
      {"From: JA2ABC@JA2BBS.OSK\r\nMessage-ID: <m>\r\n",
       "In-reply-to: JA2ABC@JA2BBS 's message\r\nReferences: <m> \r\n\r\n"},
      // Neither: the single line; no From line: the index's sender.
      {"R:261219\r\n", "In-reply-to: JA2ABC 's message\r\n"},
  };
  for (const Case& c : cases) {
    env.Write("2", std::string(c.header) + "\r\nbody\r\n");
    const auto d = MailReply(2, nullptr);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, std::string(c.block) + ">body\r\n") << c.header;
    EXPECT_TRUE(d->mail);
  }
  // The address for sending keeps the part after the ".", unlike the one in the reply block; only
  // the name in brackets is removed.
  env.Write("2", "From: JA2ABC@JA2BBS.OSK (Jiro)\r\nSubject: header subject\r\n\r\nbody\r\n");
  const auto d = MailReply(2, nullptr);
  EXPECT_EQ(d->to, "JA2ABC@JA2BBS.OSK");
  // Only a subject in the body counts for a mail reply; else the index title.
  EXPECT_EQ(d->title, "RE:Meeting");
  EXPECT_EQ(AppState().ComposeType, "P");
}

TEST_F(ComposeFlowTest, QuoteMarkChoicesAndNoMark) {
  struct Case {
    const char* from;
    const char* suffix;
  } cases[] = {
      {"JA1XYZ", "XYZ>"},  // digit, then the three letters of the suffix
      {"JA1XY2", ">"},     // ends in a digit: empty suffix
      {"JA1ABC/P", "P>"},  // "/" is below "9" too
      {"ABC", "ABC>"},     // nothing below "9": the whole field
  };
  for (const Case& c : cases) {
    const QuoteChoices q = QuoteMarkChoices(c.from);
    EXPECT_EQ(q[0], ">");
    EXPECT_EQ(q[1], std::string(c.from) + ">");
    EXPECT_EQ(q[2], c.suffix) << c.from;
    EXPECT_EQ(q[3], ToSjis("引用符なし"));
  }
  env.Write("1", kFullHeader);
  QuoteChoices seen;
  const auto d = FollowUp(1, [&seen](const QuoteChoices& q) {
    seen = q;
    AppState().QuoteMark.clear();  // "引用符なし"
    return true;
  });
  EXPECT_EQ(seen[1], "JA2ABC>");
  EXPECT_NE(d->text.find("\r\n\r\nLine one\r\nLine two\r\n"), std::string::npos) << d->text;
  // The next reply starts again from ">".
  EXPECT_NE(FollowUp(1, nullptr)->text.find("\r\n>Line one"), std::string::npos);
}

TEST_F(ComposeFlowTest, HeaderWithoutEmptyLineStaysQuotedAndMissingFileQuotesNothing) {
  // Without an empty line the header has no end, so the whole file is quoted as body and no reply
  // block is made. The Subject line still gives the title.
  env.Write("1", "From: JA2ABC\r\nSubject: only a header\r\n");
  auto d = FollowUp(1, nullptr);
  EXPECT_EQ(d->text, ">From: JA2ABC\r\n>Subject: only a header\r\n");
  EXPECT_EQ(d->title, "RE:only a header");
  std::filesystem::remove(env.Path("1"));
  d = FollowUp(1, nullptr);
  ASSERT_TRUE(d);
  // With the file gone the text is empty and the title comes from the index.
  EXPECT_EQ(d->text, "");
  EXPECT_EQ(d->title, "RE:Antenna");
  // No entry: the flow ends and the compose buttons come back.
  EXPECT_FALSE(MailReply(99, nullptr));
  EXPECT_TRUE(env.ui.composeEnabled);
}

TEST_F(ComposeFlowTest, SendAndHoldCodes) {
  // Each case is sent with @BBS "JPN". For mail that value is not used: the part after "@" in the
  // To field counts, and without one the stored @BBS is empty.
  struct Case {
    bool mail;
    bool hold;
    const char* to;
    const char* code;
    const char* storedTo;
    const char* storedAt;
  } cases[] = {
      {false, false, "ALL", "B$", "ALL", "JPN"},
      {false, true, "ALL", "B$H", "ALL", "JPN"},
      {false, true, "SysOp", "P H", "SYSOP", "JPN"},  // held bulletins to the sysop go as mail
      {false, false, "sysop", "B$", "SYSOP", "JPN"},  // only Hold has that rule
      {true, false, "JA2ABC @ JA2BBS", "P ", "JA2ABC", "JA2BBS"},
      {true, true, "JA2ABC", "P H", "JA2ABC", ""},
  };
  // The store begins with entries 1 to 5, so the first message sent gets number 6 and each later
  // one the next.
  long expected = 6;
  for (const Case& c : cases) {
    // Sets the compose type afresh for each case, since the status code depends on it.
    c.mail ? NewMail() : NewBulletin();
    ASSERT_EQ(ComposeSend(Content(c.to, "JPN", "title", "text\r\n"), c.hold), SendResult::Stored);
    const MessageEntry& e = Table()[Table().LastIndex()];
    EXPECT_EQ(e.Number, std::to_string(expected++));
    EXPECT_EQ(e.Status, c.code) << c.to;
    EXPECT_EQ(e.To, c.storedTo);
    EXPECT_EQ(e.AtBbs, c.storedAt);
  }
  EXPECT_TRUE(env.ui.boxes.empty());
}

TEST_F(ComposeFlowTest, SendRefusesMissingFieldsAndStoresNothing) {
  NewBulletin();
  // Kept to show that none of the three refused sends adds an entry.
  const int count = Table().Count();
  EXPECT_EQ(ComposeSend(Content("ALL", "JPN", "", "text"), false), SendResult::NoAddress);
  EXPECT_EQ(ComposeSend(Content("", "JPN", "title", "text"), false), SendResult::NoAddress);
  ASSERT_EQ(env.ui.boxes.size(), 2u);
  EXPECT_EQ(env.ui.boxes[0].text, ToSjis("宛て先とタイトルを指定してください。"));
  EXPECT_EQ(env.ui.boxes[0].title, ToSjis("書き込み"));
  EXPECT_EQ(ComposeSend(Content("ALL", "JPN", "title", ""), false), SendResult::NoText);
  EXPECT_EQ(env.ui.boxes.back().text, ToSjis("文書を作成してください。"));
  EXPECT_EQ(Table().Count(), count);
  // An empty text with a work file (the external editor has it) is a message.
  env.Write("101010.HTM", "from the editor\r\n");
  // The typed text goes first and the work file's content after it, and the work file is deleted
  // once the message is stored.
  ASSERT_EQ(ComposeSend({"ALL", "JPN", "title", "typed ", env.Path("101010.HTM")}, false),
            SendResult::Stored);
  EXPECT_EQ(env.Read("SEND.TXT"), "typed from the editor\r\n");
  EXPECT_FALSE(env.Exists("101010.HTM"));
}

// A store that fails (here the index cannot be written) leaves the outside editor's work file
// as it was: the user still has the text.
TEST_F(ComposeFlowTest, FailedStoreKeepsTheWorkFile) {
  env.Write("101010.HTM", "from the editor\r\n");
  std::filesystem::remove(env.Path("FILE.IDX"));
  std::filesystem::create_directories(env.Path("FILE.IDX/x"));
  EXPECT_EQ(ComposeSend({"ALL", "JPN", "title", "", env.Path("101010.HTM")}, false),
            SendResult::StoreFailed);
  EXPECT_EQ(env.Read("101010.HTM"), "from the editor\r\n");
  ASSERT_FALSE(env.ui.boxes.empty());
  EXPECT_NE(env.ui.boxes.back().text.find(ToSjis("メッセージを保存できません")), std::string::npos);
}

TEST_F(ComposeFlowTest, ReEditKeepsOneSignatureAndDeletesTheOldVersion) {
  env.Write("SIGNATUR.TXT", "-- \r\nJA1XYZ\r\n");
  env.Write("ADDR.DAT", "JA2ABC@JA2BBS\r\n");
  NewMail();
  ASSERT_EQ(ComposeSend(Content("JA2ABC@JA2BBS.OSK", "", "Mine", "Hello\r\n"), false),
            SendResult::Stored);
  // The number after the five entries of the fixture.
  const long first = 6;
  EXPECT_TRUE(IsOwnUnsent(first));
  EXPECT_FALSE(IsOwnUnsent(4));  // sent
  EXPECT_FALSE(IsOwnUnsent(1));  // not own
  // Holding adds "H" to the status, from "P " to "P H"; the entry can still be edited again.
  PutOnHold(first);
  EXPECT_EQ(Table()[EntryLookup(first)].Status, "P H");
  const auto d = ReEdit(first);
  ASSERT_TRUE(d);
  // The signature was added when the message was sent, so it is already part of the text that
  // comes back.
  EXPECT_EQ(d->text, "Hello\r\n-- \r\nJA1XYZ\r\n");
  EXPECT_EQ(d->to, "JA2ABC@JA2BBS.OSK");
  EXPECT_EQ(d->title, "Mine");
  EXPECT_EQ(d->caption, ToSjis("書き込み再編集"));
  ASSERT_FALSE(d->toList.empty());
  EXPECT_EQ(d->toList[0], "JA2ABC@JA2BBS");
  EXPECT_TRUE(AppState().ReEdit);
  // Sent from the re-edited text, which has the signature in it; with ReEdit set a second one must
  // not be added.
  ASSERT_EQ(ComposeSend(Content(d->to, "", d->title, d->text + "More\r\n"), false),
            SendResult::Stored);
  // The new version is stored under the next number, 7, and the old entry 6 gets status "P K"
  // instead of being overwritten.
  const std::string stored = env.Read("7");
  EXPECT_NE(stored.find("\r\n\r\nHello\r\n-- \r\nJA1XYZ\r\nMore\r\n"), std::string::npos) << stored;
  // A signature directly after the first one would give this sequence.
  EXPECT_EQ(stored.find("JA1XYZ\r\n-- "), std::string::npos);
  EXPECT_EQ(Table()[EntryLookup(first)].Status, "P K");
  EXPECT_FALSE(AppState().ReEdit);
  // A bulletin keeps the index's To and @BBS.
  const auto b = ReEdit(3);
  EXPECT_EQ(b->to, "ALL");
  EXPECT_EQ(b->atBbs, "JPN");
  EXPECT_EQ(AppState().ComposeType, "B");
}

}  // namespace
}  // namespace vxq::test

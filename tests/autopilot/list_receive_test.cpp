// The list command, the list receipt with its files and `ListNum`, and the cut of list lines.
#include "autopilot/list_receive.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "autopilot/auto_fixture.h"
#include "autopilot/auto_run.h"
#include "autopilot/download_rules.h"
#include "autopilot/list_columns.h"
#include "core/run_failure.h"

namespace vxq {
namespace {

using namespace test;

class ListTest : public AutoTest {
 protected:
  // An open line to a peer that plays `script`, with FBB's prompt learnt.
  void Open(PeerScript script) {
    SetSerchPos();
    f.line->PromptPattern = PromptPatternOf(std::string(kPrompt) + "\r\n");
    f.PeerOnPty(std::move(script));
    ASSERT_EQ(f.line->ComOpen(), 0);
  }
  static std::vector<std::string> Lines(long high, long low) {
    std::vector<std::string> out;
    for (long n = high; n >= low; --n)
      out.push_back(FbbLine(n, "B$", "ALL", "WW", "t" + std::to_string(n)));
    return out;
  }
};

TEST_F(ListTest, CommandFormsAndFailure) {
  Open({Expect("L 101 121"), Expect("L 101-121")});
  EXPECT_TRUE(SendListCommand(*f.line, "101", "121", 0));
  EXPECT_TRUE(SendListCommand(*f.line, "101", "121", 1));
  ExpectPeerDone();
  f.line->ComClose();
  EXPECT_FALSE(SendListCommand(*f.line, "101", "121", 1));
  EXPECT_EQ(RunLog().back(), ToSjis("リストコマンド送信失敗"));
}

TEST_F(ListTest, RegularListWritesItsFilesAndListNum) {
  Open(List("L 101-121", Lines(120, 101)));
  ASSERT_TRUE(SendListCommand(*f.line, "101", "121", 1));
  EXPECT_TRUE(ReceiveList(*f.line, "101", true));
  EXPECT_EQ(SplitLines(f.env.Read("LIST.TXT")).size(), 20u);
  EXPECT_EQ(KeyValue("ListNum"), "120");
  // No rule file: every numbered line is read; each keeps its own CR LF.
  std::string readNext;
  for (const std::string& l : Lines(120, 101)) readNext += l + "\r\n\r\n";
  EXPECT_EQ(f.env.Read("READNEXT.TXT"), readNext);
  EXPECT_EQ(f.env.ui.panels[Panel::Rcv], "");
}

TEST_F(ListTest, BrokenListLeavesItsResumeRange) {
  // Broken off after the line for 110; a regular list records its first number, a continuation
  // does not.
  for (bool update : {true, false}) {
    SCOPED_TRACE(update);
    Key("ListNum", "77");
    f.env.Write("LISTNEXT.TXT", "");
    PeerScript s{Expect("L 101-121"), Send("Msg#")};
    for (const std::string& l : Lines(120, 110)) s.push_back(Send(l));
    s.push_back(Delay(1000));
    s.push_back(Drop());
    Open(s);
    ASSERT_TRUE(SendListCommand(*f.line, "101", "121", 1));
    EXPECT_FALSE(ReceiveList(*f.line, "101", update));
    EXPECT_EQ(f.env.Read("LISTNEXT.TXT"), "101,109\r\n");
    EXPECT_EQ(KeyValue("ListNum"), update ? "120" : "77");
    EXPECT_EQ(RunLog().back(), ToSjis("リスト受信待機中に回線断3") + "\"\"");
    EXPECT_FALSE(AppState().ComActive);
  }
}

TEST_F(ListTest, EmptyListsEndAtThePrompt) {
  // FBB's "no such messages" answer, and its bare prompt for an empty range.
  for (PeerScript s :
       {PeerScript{Expect("L 1-21"), Send("There are no such messages (message choice: *)."),
                   Send(kPrompt)},
        PeerScript{Expect("L 1-21"), Send(kPrompt)}}) {
    Key("ListNum", "5");
    Open(s);
    ASSERT_TRUE(SendListCommand(*f.line, "1", "21", 1));
    EXPECT_TRUE(ReceiveList(*f.line, "1", true));
    EXPECT_EQ(KeyValue("ListNum"), "5");
    EXPECT_FALSE(f.env.Exists("LIST.TXT"));
    EXPECT_FALSE(f.env.Exists("READNEXT.TXT"));
  }
}

TEST_F(ListTest, ARefusedListCommandIsNotAnEmptyList) {
  // FBB 7.0.11 refuses the blank form of the range.
  Key("ListNum", "5");
  ClearRunFailure();
  Open({Expect("L 1 21"), Send("*** Error : [L] is not a valid command."), Send(kPrompt)});
  ASSERT_TRUE(SendListCommand(*f.line, "1", "21", 0));
  EXPECT_FALSE(ReceiveList(*f.line, "1", true));
  EXPECT_EQ(RunLog().back(),
            ToSjis("リストコマンド拒否 L 1 21 ") + "\"*** Error : [L] is not a valid command.\"");
  const std::vector<std::string> info = InfoTexts();
  EXPECT_NE(std::find(info.begin(), info.end(), ToSjis("オートパイロット リストコマンド拒否")),
            info.end());
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_EQ(KeyValue("ListNum"), "5");
  EXPECT_FALSE(f.env.Exists("LISTNEXT.TXT"));
  const std::string why = RunFailureText(LastRunFailure());
  EXPECT_NE(why.find("L 1 21"), std::string::npos) << why;
  EXPECT_NE(why.find("is not a valid command."), std::string::npos) << why;
}

TEST_F(ListTest, GarbledNumbersAndEndlessListsAreBounded) {
  // A number no BBS reaches is logged and left out; it never becomes ListNum.
  const std::string garbled = "99999999999999999999 B$L   40 ALL   @WW     JA1DEF 1220/0443 x";
  std::vector<std::string> lines = Lines(120, 101);
  lines.insert(lines.begin(), garbled);
  lines.insert(lines.begin() + 5, garbled);
  Open(List("L 101-121", lines));
  ASSERT_TRUE(SendListCommand(*f.line, "101", "121", 1));
  EXPECT_TRUE(ReceiveList(*f.line, "101", true));
  EXPECT_EQ(KeyValue("ListNum"), "120");
  EXPECT_EQ(SplitLines(f.env.Read("LIST.TXT")).size(), 20u);
  EXPECT_EQ(f.env.Read("READNEXT.TXT").find("9999999999"), std::string::npos);
  EXPECT_EQ(RunLog().back().rfind(ToSjis("リスト行の番号が不正 "), 0), 0u);

  // A list of 21 asked for that goes on and on: broken off after 2 x 21 + 10 lines, and the
  // rest of the range is left for the next run.
  f.env.Write("LIST.TXT", "");
  PeerScript endless{Expect("L 101-121"), Send("Msg#")};
  for (long n = 400; n > 300; --n) endless.push_back(Send(FbbLine(n, "B$", "ALL", "WW", "t")));
  ClearRunFailure();
  Open(endless);
  ASSERT_TRUE(SendListCommand(*f.line, "101", "121", 1));
  EXPECT_FALSE(ReceiveList(*f.line, "101", true));
  EXPECT_EQ(RunLog().back(), ToSjis("リスト行数超過 ") + "L 101-121 52");
  EXPECT_EQ(f.env.Read("LISTNEXT.TXT"), "101,348\r\n");
  EXPECT_EQ(SplitLines(f.env.Read("LIST.TXT")).size(), 52u);
  EXPECT_FALSE(AppState().ComActive);
  EXPECT_TRUE(LastRunFailure().Failed());
}

TEST_F(ListTest, APromptQuotedInTheListDoesNotEndIt) {
  // A title that happens to look like the prompt, followed at once by more of the list.
  std::vector<std::string> lines = Lines(120, 101);
  lines.insert(lines.begin() + 3, kPrompt);
  Open(List("L 101-121", lines));
  ASSERT_TRUE(SendListCommand(*f.line, "101", "121", 1));
  EXPECT_TRUE(ReceiveList(*f.line, "101", true));
  EXPECT_EQ(SplitLines(f.env.Read("LIST.TXT")).size(), 20u);
  ExpectPeerDone();
}

TEST_F(ListTest, SilenceBeforeAndInsideTheHeader) {
  struct {
    PeerScript script;
    const char* log;
  } cases[] = {{{Expect("L 1-21")}, "リスト受信待機中に回線断1"},
               {{Expect("L 1-21"), Send("Msg#")}, "リスト受信待機中に回線断2"}};
  for (auto& c : cases) {
    Open(c.script);
    ASSERT_TRUE(SendListCommand(*f.line, "1", "21", 1));
    EXPECT_FALSE(ReceiveList(*f.line, "1", true));
    EXPECT_EQ(RunLog().back(), ToSjis(c.log) + "\"\"");
    EXPECT_FALSE(f.env.Exists("LISTNEXT.TXT"));
  }
}

TEST(LeadingNumber, SignsBlanksAndGarbage) {
  struct {
    const char* line;
    bool sign;
    long want;
  } cases[] = {{"101    B$L", true, 101},
               {"  42 x", true, 42},
               {"-106 PN", true, -106},
               {"-106 PN", false, 0},  // rules see no sign
               {"--106", true, 0},     // twice marked: never message 0 read, see reads
               {"Msg#   TSLD", true, 0},
               {"", true, 0},
               {"99999999999999999999 x", true, 999999999999L}};
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.line, c.sign), c.want) << c.line;
}

TEST_F(ListTest, CutByColumns) {
  struct Case {
    const char* why;
    ListColumns columns;
    std::string line;
    bool ok;
    MessageEntry want;
  };
  auto entry = [](const char* st, const char* to, const char* at, const char* from,
                  const char* title) {
    MessageEntry e;
    e.Status = st;
    e.To = to;
    e.AtBbs = at;
    e.From = from;
    e.Title = title;
    return e;
  };
  const ListColumns fbb{19, 26, 33, 50};
  const ListColumns defaults{};
  Case cases[] = {
      {"FBB bulletin", fbb, FbbLine(101, "B$", "ALL", "WW", "Net tonight 2100 JST") + "\r", true,
       entry("AF", "ALL", "WW", "JA1DEF", "Net tonight 2100 JST")},
      {"FBB mail to us, no @BBS", fbb, FbbLine(104, "PN", "JA1ABC", "", "Personal") + "\r", true,
       entry("PF", "JA1ABC", "", "JA1DEF", "Personal")},
      {"the reserved mark is dropped first", fbb,
       "-" + FbbLine(104, "PN", "JA1ABC", "", "Personal") + "\r", true,
       entry("PF", "JA1ABC", "", "JA1DEF", "Personal")},
      // 17/24/31/48: the To field stops at "@"
      {"To cut at @", defaults,
       // the fields start at 17, 24, 31 and 48
       std::string("  123 B    1234 ") + "ALL@JPN" + "JPN    " +
           "JA1XYZ 12/20 12: " + "Title here\r",
       true, entry("AF", "ALL", "JPN", "JA1XYZ", "Title here")},
      {"short line: no blank after the sender",
       fbb,
       "101    B$L     40 ALL   @WW     JA1DEF\r",
       false,
       {}},
      {"radio noise: no line end for the title",
       fbb,
       FbbLine(101, "B$", "ALL", "WW", "x"),
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Columns() = c.columns;
    MessageEntry e;
    ASSERT_EQ(AutoListCut(c.line, e), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(e.Status, c.want.Status);
    EXPECT_EQ(e.To, c.want.To);
    EXPECT_EQ(e.AtBbs, c.want.AtBbs);
    EXPECT_EQ(e.From, c.want.From);
    EXPECT_EQ(e.Title, c.want.Title);
    EXPECT_EQ(e.Bid, "");
  }
}

// FBB writes a size of 100 000 bytes or more one column wider, which moves To, @BBS, From and
// the title one column right. The list is FBB 7.0.11's answer to "L 101-104" on loopback,
// after posting bulletins and a personal mail of 113 600 bytes.
TEST_F(ListTest, FieldsPushedOverByAWideSizeAreFoundAgain) {
  std::ifstream in(std::string(VXQ_TEST_DATA) + "/fbb/list_wide_size.txt", std::ios::binary);
  std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<long, std::string> lines;
  for (const std::string& l : SplitLines(list))
    if (LeadingNumber(l) != 0) lines[LeadingNumber(l)] = l + "\r";
  ASSERT_EQ(lines.size(), 4u) << list;
  // Two columns over: a size of 1 000 000 bytes or more, made from the real line.
  std::string wider = lines[101];
  wider.replace(wider.find(" 113600"), 7, "1136000");
  Columns() = ListColumns{19, 26, 33, 50};
  struct {
    std::string line;
    const char* status;
    const char* to;
    const char* at;
    const char* title;
  } cases[] = {{lines[102], "AF", "ALL", "WW", "Small one"},
               {lines[101], "AF", "ALL", "WW", "Big bulletin 110 KB"},
               {lines[103], "PF", "JA1ABC", "", "Big personal"},
               {wider, "AF", "ALL", "WW", "Big bulletin 110 KB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MessageEntry e;
    ASSERT_TRUE(AutoListCut(c.line, e));
    EXPECT_EQ(e.Status, c.status);
    EXPECT_EQ(e.To, c.to);
    EXPECT_EQ(e.AtBbs, c.at);
    EXPECT_EQ(e.From, "JA1DEF");
    EXPECT_EQ(e.Title, c.title);
  }
  // The size column, however wide the size.
  const ListColumns fbbSized{19, 26, 33, 50, 13};
  EXPECT_EQ(ListedSize(lines[102], fbbSized), 3);
  EXPECT_EQ(ListedSize(lines[101], fbbSized), 113600);
  EXPECT_EQ(ListedSize("-" + lines[103], fbbSized), 113600) << "a reserved mail's mark";
  EXPECT_EQ(ListedSize(wider, fbbSized), 1136000);
  EXPECT_EQ(ListedSize(lines[101], ListColumns{19, 26, 33, 50}), -1) << "no size column";
  // The download rules see the same fields: the wide bulletin to ALL is chosen, the wide one
  // from a refused sender is not.
  f.env.Write("DOWNLOAD.VXQ", "@,ALL,*,*,*\r\n!,*,*,JA1DEF,Small*\r\n");
  EXPECT_TRUE(IsDownloadWanted(lines[101] + "\n"));
  EXPECT_TRUE(IsDownloadWanted(wider + "\n"));
  EXPECT_FALSE(IsDownloadWanted(lines[102] + "\n"));
  EXPECT_EQ(f.env.ui.panels[Panel::Atbbs], "WW");
}

}  // namespace
}  // namespace vxq

// The download rules: their order, the reject that ends the search, mail to us, no rule file.
#include "autopilot/download_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "autopilot/list_columns.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/state.h"
#include "support/test_env.h"

namespace vxq {
namespace {

using namespace test;

// A list line in the default columns 17, 24, 31, 48.
std::string Line(const std::string& to, const std::string& at, const std::string& from,
                 const std::string& title, const std::string& number = "  101") {
  // resize both fills and cuts, so each field keeps its width. The widths give the columns: 16 + 1
  // = 17 for To, then 17 + 7 = 24, 24 + 7 = 31 and 31 + 17 = 48 for the title.
  auto pad = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return pad(number + " B$", 16) + pad(to, 7) + pad(at, 7) + pad(from, 17) + title + "\r\n";
}

// In a rule file "@" receives and "!" rejects, followed by patterns for To, @BBS, From and title.
// A matching receive rule doesn't end the search: with "@,ALL,*,*,*" and then "!,ALL,*,JA*,*", a
// bulletin from JA2AAA matches both and is refused, while one from 7K1AAA matches the first alone
// and is wanted.
TEST(DownloadRules, RuleOrderAndEarlyAnswers) {
  TestEnv env;
  // The call decides two cases apart from the rules: mail addressed to it is wanted even against a
  // reject, and bulletins sent by it are not wanted unless a receive rule names it as sender.
  AppSettings().MyCall = "JA1ABC";
  struct Case {
    const char* why;
    const char* rules;  // nullptr: no rule file
    std::string line;
    bool want;
  } cases[] = {
      {"no rule file: everything", nullptr, Line("QST", "JPN", "JA2AAA", "x"), true},
      {"no message number", nullptr, Line("ALL", "JPN", "JA2AAA", "x", "  Msg"), false},
      {"receive ALL then reject JA* senders: JA sender", "@,ALL,*,*,*\r\n!,ALL,*,JA*,*\r\n",
       Line("ALL", "JPN", "JA2AAA", "x"), false},
      {"... any other sender", "@,ALL,*,*,*\r\n!,ALL,*,JA*,*\r\n",
       Line("ALL", "JPN", "7K1AAA", "x"), true},
      {"a reject first ends the search", "!,ALL,*,*,*\r\n@,ALL,*,*,*\r\n",
       Line("ALL", "JPN", "7K1AAA", "x"), false},
      {"only rejects: nothing", "!,QST,*,*,*\r\n", Line("ALL", "JPN", "7K1AAA", "x"), false},
      {"mail to us despite a matching reject", "!,*,*,*,*\r\n", Line("JA1ABC", "", "7K1AAA", "x"),
       true},
      {"no rule matches", "@,QST,*,*,*\r\n", Line("ALL", "JPN", "7K1AAA", "x"), false},
      {"title matched without its line end", "@,*,*,*,*JST\r\n",
       Line("ALL", "JPN", "7K1AAA", "Net 2100 JST"), true},
      {"@BBS as the last thing on the line runs to its end", "@,ALL,JPN,*,*\r\n",
       "  101 B$        ALL    JPN\r\n", true},
      {"a comma splits a pattern", "@,ALL,*,*,a,b\r\n", Line("ALL", "JPN", "7K1AAA", "a"), true},
      {"To stops at @", "@,ALL,*,*,*\r\n", Line("ALL@JPN", "JPN", "7K1AAA", "x"), true},
      {"short lines of a hand-edited file are skipped", "@,ALL\r\n\r\n",
       Line("ALL", "JPN", "7K1AAA", "x"), false},
      // Our own uploads come back in the next list.
      {"our own bulletin, no rule file", nullptr, Line("ALL", "JPN", "JA1ABC", "x"), false},
      {"our own bulletin, a rule for ALL", "@,ALL,*,*,*\r\n", Line("ALL", "JPN", "JA1ABC", "x"),
       false},
      {"a receive rule that names our call as sender", "@,ALL,*,JA1ABC,*\r\n",
       Line("ALL", "JPN", "JA1ABC", "x"), true},
      {"a reject rule naming it does not", "!,*,*,JA1ABC,*\r\n@,ALL,*,*,*\r\n",
       Line("ALL", "JPN", "JA1ABC", "x"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Removes the file of the case before, since a case with nullptr must find none. Removing a
    // file that isn't there is no error.
    std::filesystem::remove(env.Path(kDownloadRuleFile));
    if (c.rules) env.Write(kDownloadRuleFile, c.rules);
    EXPECT_EQ(IsDownloadWanted(c.line), c.want);
  }
}

TEST(DownloadRules, TheSizeLimitPassesOverBulletinsNotMail) {
  // FBB 7.0.11's list of a 113 600-byte bulletin and mail (see list_receive_test).
  TestEnv env;
  AppSettings().MyCall = "JA1ABC";
  // The last value, 13, is where the size starts. The six digits of 113600 push the fields after
  // it one column to the right: ALL stands at column 20 in the big line and at 19 in the small
  // one.
  Columns() = ListColumns{19, 26, 33, 50, 13};
  const std::string big =
      "101    B$L  113600 ALL   @WW     JA1DEF 1220/1023 Big bulletin 110 KB\r\n";
  const std::string mail = "103    PNL  113600 JA1ABC        JA1DEF 1220/1024 Big personal\r\n";
  const std::string small = "102    B$L      3 ALL   @WW     JA1DEF 1220/1023 Small one\r\n";
  EXPECT_TRUE(IsDownloadWanted(big)) << "no limit set";
  // The limit is written straight to the settings file and counts from the next call on. 113600
  // bytes are about 111 KB, over the limit of 100, yet the mail of the same size still passes.
  WritePrivateProfileString("AutoPilot", "DownloadMaxKB", "100", AppState().SettingsPath);
  EXPECT_FALSE(IsDownloadWanted(big));
  EXPECT_TRUE(IsDownloadWanted(mail));
  EXPECT_TRUE(IsDownloadWanted(small));
  // Puts the default columns back, because the lines built by Line() fit only those.
  Columns() = ListColumns{};
}

TEST(DownloadRules, OnlyTheFirstHundredRulesCount) {
  TestEnv env;
  AppSettings().MyCall = "JA1ABC";
  std::string rules;
  for (int i = 0; i < 100; ++i) rules += "@,QST,*,*,*\r\n";
  // The rule that would match is number 101, after a hundred that don't, so it is not reached.
  env.Write(kDownloadRuleFile, rules + "@,ALL,*,*,*\r\n");
  EXPECT_FALSE(IsDownloadWanted(Line("ALL", "JPN", "7K1AAA", "x")));
  // Parsing for display has its own, higher limit: of 200 rules 127 are kept.
  EXPECT_EQ(ParseDownloadRules(rules + rules, kDownloadRulesShown).size(), 127u);
  EXPECT_EQ(env.ui.panels[Panel::ToField], "ALL") << "the rules' fields are shown";
  EXPECT_EQ(env.ui.panels[Panel::Title], "x");
}

}  // namespace
}  // namespace vxq

namespace vxq {
namespace {

using namespace test;

TEST(DownloadRules, SavedFileReadsBackAndNoRuleRemovesIt) {
  TestEnv env;
  // Normalising puts the call patterns in capitals and turns an empty field into "*". The title
  // keeps its case, as "Sale" shows in the file text below.
  const std::vector<DownloadRule> rules = {NormalisedRule({true, "all", "", "ja*", ""}),
                                           NormalisedRule({false, "", "", "", "Sale"})};
  ASSERT_TRUE(SaveDownloadRules(rules));
  EXPECT_EQ(env.Read(kDownloadRuleFile), "@,ALL,*,JA*,*\r\n!,*,*,*,Sale\r\n");
  std::vector<DownloadRule> back;
  ASSERT_TRUE(ReadDownloadRules(back, kDownloadRulesShown));
  EXPECT_EQ(FormatDownloadRules(back), FormatDownloadRules(rules));
  // An empty list must remove the file and not leave an empty one. Without a file every numbered
  // bulletin from others is wanted, while a file with no usable rule lets none through.
  ASSERT_TRUE(SaveDownloadRules({}));
  EXPECT_FALSE(env.Exists(kDownloadRuleFile));
  EXPECT_TRUE(SaveDownloadRules({})) << "no file to remove is no failure";
}

TEST(DownloadRules, OnlyAReceiveRuleCanBeADuplicate) {
  // The first field is true for a receive rule and false for a reject. The checks below show that
  // it counts in the comparison, and that a difference in the title alone makes another rule.
  const std::vector<DownloadRule> rows = {{true, "ALL", "*", "*", "*"},
                                          {false, "QST", "*", "*", "*"}};
  EXPECT_TRUE(IsDuplicateRule(rows, {true, "ALL", "*", "*", "*"}));
  EXPECT_FALSE(IsDuplicateRule(rows, {false, "ALL", "*", "*", "*"}));
  EXPECT_FALSE(IsDuplicateRule(rows, {true, "QST", "*", "*", "*"}))  // listed as a reject
      << "a reject row is not the same rule";
  EXPECT_FALSE(IsDuplicateRule(rows, {true, "ALL", "*", "*", "x"}));
}

}  // namespace
}  // namespace vxq

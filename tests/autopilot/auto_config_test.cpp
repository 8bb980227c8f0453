// The AutoPilot settings: what each kind of BBS writes, the list command form it forces, and
// the options that wait for the next settings load.
#include "autopilot/auto_config.h"

#include <gtest/gtest.h>

#include "config/profile.h"
#include "config/settings.h"
#include "core/state.h"
#include "support/test_env.h"

namespace vxq {
namespace {

using namespace test;
using namespace std::string_literals;

std::string Stored(const char* key) {
  return ProfileString("AutoPilot", key, "<none>", 80, AppState().SettingsPath);
}

TEST(AutoConfig, EachKindWritesItsColumnsAndForm) {
  struct Case {
    const char* kind;
    int chosenForm;  // the option the user left selected before OK
    const char* columns;
    const char* listCommand;
  } cases[] = {
      {"RLI/DJL", 1, "17 31 24 48 0", "0"},  // the form is fixed for RLI/DJL
      {"FBB", 0, "16 23 30 48 0", "1"},      // and for FBB, whatever was chosen by hand
      {"FBB 7", 0, "19 26 33 50 13", "1"},   // FBB 7.0 refuses "L a b"; it lists sizes
      {"FOS", 1, "29 36 22 50 0", "1"},      // other kinds take the chosen option
      {"MSYS", 0, "16 30 23 44 0", "0"},
      {"Other", 1, "5 6 7 8 0", "1"},  // no preset: the typed columns stay
  };
  for (const Case& c : cases) {
    TestEnv env;
    AutoConfig config = LoadAutoConfig();
    config.toColumn = "5", config.atBbsColumn = "6", config.fromColumn = "7",
    config.titleColumn = "8";
    config.rbbs = c.kind;
    ApplyAutoPreset(config, c.kind);
    config.listCommand = c.chosenForm;
    ASSERT_TRUE(SaveAutoConfig(config));
    EXPECT_EQ(Stored("RBBS"), c.kind);
    EXPECT_EQ(Stored("ToFieldColum") + " " + Stored("AtbbsColum") + " " + Stored("CallColum") +
                  " " + Stored("TitleColum") + " " + Stored("SizeColum"),
              c.columns)
        << c.kind;
    EXPECT_EQ(Stored("ListCommand"), c.listCommand) << c.kind;
  }
}

TEST(AutoConfig, OpeningShowsStoredValuesOverThePresetAndTheDialogDefaults) {
  TestEnv env;
  AppSettings().TitlePrompt = "Title:";
  AppSettings().ReadCommand = "RR";
  // Nothing stored: the dialog's defaults, not the run's (17, 24, 31, 48; ListNum 0, count 20).
  AutoConfig fresh = LoadAutoConfig();
  EXPECT_EQ(fresh.rbbs, "RLI/DJL");
  EXPECT_EQ(fresh.toColumn + fresh.atBbsColumn + fresh.fromColumn + fresh.titleColumn, "17312448");
  EXPECT_EQ(fresh.listNum + "/" + fresh.listCount, "1000/50");
  EXPECT_EQ(fresh.titlePrompt + fresh.readCommand, "Title:RR");

  env.Write("VXQNEWS.INI",
            "[AutoPilot]\r\nRBBS=FOS\0\0\r\nToFieldColum=30\r\nAtbbsColum=37\r\n"
            "CallColum=23\r\nTitleColum=51\r\nListCommand=1\r\nListNum=1500\r\n"s);
  AutoConfig stored = LoadAutoConfig();
  EXPECT_EQ(stored.rbbs, "FOS");  // trailing NULs gone
  EXPECT_EQ(stored.toColumn + stored.atBbsColumn + stored.fromColumn + stored.titleColumn,
            "30372351");
  EXPECT_EQ(stored.listCommand, 1);
  EXPECT_EQ(stored.listNum, "1500");
}

TEST(AutoConfig, OkSetsPromptAndReadCommandAtOnceAndUpperCasesTheListRange) {
  TestEnv env;
  AutoConfig config = LoadAutoConfig();
  config.titlePrompt = "Subject:";
  config.readCommand = "RH";
  config.listCount = "lc";
  ASSERT_TRUE(SaveAutoConfig(config));
  EXPECT_EQ(AppSettings().TitlePrompt, "Subject:");
  EXPECT_EQ(AppSettings().ReadCommand, "RH");
  EXPECT_EQ(Stored("ListCount"), "LC");
  EXPECT_EQ(Stored("TitlePrompt"), "Subject:");
}

TEST(AutoConfig, OptionsWriteTheTimeLimitForTheNextLoadOnly) {
  TestEnv env;
  AppSettings().TimeLimit = -1;
  AutoOptions o = LoadAutoOptions();
  EXPECT_TRUE(o.mailKill);
  EXPECT_FALSE(o.sysopMode);
  EXPECT_EQ(o.timeLimit, "-1");
  ASSERT_TRUE(SaveAutoOptions({true, false, "30"}));
  EXPECT_EQ(Stored("TimeLimit"), "30");
  EXPECT_EQ(Stored("SysopMode") + Stored("MailKill"), "YESNO");
  EXPECT_EQ(AppSettings().TimeLimit, -1);
  LoadSettings();
  EXPECT_EQ(AppSettings().TimeLimit, 30);
  o = LoadAutoOptions();
  EXPECT_TRUE(o.sysopMode);
  EXPECT_FALSE(o.mailKill);
}

}  // namespace
}  // namespace vxq

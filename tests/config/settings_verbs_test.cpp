// vxq settings and vxq set, run as a user would run them.
#include <gtest/gtest.h>

#include "core/sjis.h"
#include "support/test_env.h"
#include "support/vxq_run.h"

namespace vxq {
namespace {

using test::Vxq;
using test::VxqRun;

TEST(SettingsVerbs, SetWritesAndSettingsShowsWhereEachValueCameFrom) {
  test::TestEnv env;
  ASSERT_EQ(Vxq(env, "set config mode auto").status, 0);
  ASSERT_EQ(Vxq(env, "set Config MyName '山田 太郎'").status, 0);  // terminal text to CP932
  ASSERT_EQ(Vxq(env, "set Timer StartHour 22").status, 0);
  ASSERT_EQ(Vxq(env, "set Timer EndHour 2").status, 0);
  // Written under the names of the table, whatever the case typed.
  EXPECT_EQ(env.Read("VXQNEWS.INI"), "[Config]\r\nMode=auto\r\nMyName=" + ToSjis("山田 太郎") +
                                         "\r\n\r\n[Timer]\r\nStartHour=22\r\nEndHour=2\r\n");

  VxqRun shown = Vxq(env, "settings");
  ASSERT_EQ(shown.status, 0) << shown.out;
  for (const char* line :
       {"Config.Mode=AUTO  [file]\n", "Config.MyName=山田 太郎  [file]\n",
        "Config.Link=RS232C  [default]\n", "Derived.MonitorOn=1\n",
        "Derived.Schedule=22:00\nDerived.Schedule=23:00\nDerived.Schedule=00:00\n"
        "Derived.Schedule=01:00\nDerived.Schedule=02:00\n"})
    EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\n" << shown.out;
  EXPECT_NE(shown.out.find("Derived.UserDirPrefix=" + env.Dir() + "\n"), std::string::npos);

  // Another settings file, named at the end or with --settings.
  ASSERT_EQ(Vxq(env, "set Config MyCall JA1ABC '" + env.Path("other.ini") + "'").status, 0);
  EXPECT_NE(Vxq(env, "--settings '" + env.Path("other.ini") + "' settings")
                .out.find("Config.MyCall=JA1ABC  [file]\nConfig.HomeRBBS="),
            std::string::npos);
  EXPECT_NE(Vxq(env, "settings").out.find("Config.MyCall=NOCALL  [default]"), std::string::npos);

  EXPECT_EQ(Vxq(env, "set Config MyCall").status, 2);
}

TEST(SettingsVerbs, SetRefusesWhatTheTableDoesNotHoldAndNamesTheBounds) {
  test::TestEnv env;
  env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1ABC\r\n");
  struct Case {
    const char* args;
    const char* said;  // on stderr
  } cases[] = {
      {"set Config MyCal JA1XYZ", "no key Config.MyCal"},  // a typo
      {"set Font MyCall JA1XYZ", "no key Font.MyCall"},    // a key of another section
      {"set Window Nowhere_left 10", "no key Window.Nowhere_left"},
      {"set Config RcvTimeOut 45", "Config.RcvTimeOut takes 1 to 30, not 45"},
      {"set Config RcvTimeOut 0", "takes 1 to 30"},
      {"set Config RcvTimeOut 3m", "takes 1 to 30"},  // not a number
      {"set Config Mode TURBO", "Config.Mode takes FWD, AUTO, DJLMB, ATERM"},
      {"set Config MyCall JA1ABCDE", "Config.MyCall takes at most 6 characters"},
      {"set Timer Minutes 60", "Timer.Minutes takes 0 to 59"},
      {"set Mail NextNumber 32768", "-1 to 32767"},
  };
  for (const Case& c : cases) {
    VxqRun run = Vxq(env, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << c.args << "\n" << run.out;
  }
  EXPECT_EQ(env.Read("VXQNEWS.INI"), "[Config]\r\nMyCall=JA1ABC\r\n");

  // The same keys within bounds, a window's place and a choice in another case are taken.
  for (const char* args : {"set Config RcvTimeOut 30", "set window main_LEFT 120",
                           "set Timer Enable on", "set AutoPilot TimeLimit -1"})
    EXPECT_EQ(Vxq(env, args).status, 0) << args;
  EXPECT_EQ(env.Read("VXQNEWS.INI"),
            "[Config]\r\nMyCall=JA1ABC\r\nRcvTimeOut=30\r\n\r\n[Window]\r\nMain_left=120\r\n"
            "\r\n[Timer]\r\nEnable=on\r\n\r\n[AutoPilot]\r\nTimeLimit=-1\r\n");
  EXPECT_NE(Vxq(env, "settings").out.find("Window.Main_left=120  [file]"), std::string::npos);
}

}  // namespace
}  // namespace vxq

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
  // The file keeps the value as typed, "auto" in lower case, and the upper case appears only when
  // the settings are shown. The section was created as [config], and the later "Config" finds it
  // without regard to case.
  EXPECT_EQ(env.Read("VXQNEWS.INI"), "[config]\r\nmode=auto\r\nMyName=" + ToSjis("山田 太郎") +
                                         "\r\n\r\n[Timer]\r\nStartHour=22\r\nEndHour=2\r\n");

  VxqRun shown = Vxq(env, "settings");
  ASSERT_EQ(shown.status, 0) << shown.out;
  // Each text ends in a line feed, so a longer value would not match. The schedule lines are one
  // text, which also checks their order. Minutes was never set and comes out as 00.
  for (const char* line :
       {"Config.Mode=AUTO  [file]\n", "Config.MyName=山田 太郎  [file]\n",
        "Config.Link=RS232C  [default]\n", "Derived.MonitorOn=1\n",
        "Derived.Schedule=22:00\nDerived.Schedule=23:00\nDerived.Schedule=00:00\n"
        "Derived.Schedule=01:00\nDerived.Schedule=02:00\n"})
    EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\n" << shown.out;
  EXPECT_NE(shown.out.find("Derived.UserDirPrefix=" + env.Dir() + "\n"), std::string::npos);

  // Another settings file, named at the end or with --settings.
  ASSERT_EQ(Vxq(env, "set Config MyCall JA1ABC '" + env.Path("other.ini") + "'").status, 0);
  // The two keys are searched for as one text, so HomeRBBS must follow directly after MyCall.
  EXPECT_NE(Vxq(env, "--settings '" + env.Path("other.ini") + "' settings")
                .out.find("Config.MyCall=JA1ABC  [file]\nConfig.HomeRBBS="),
            std::string::npos);
  // Without the option the usual file is read again, and the write to other.ini has not touched
  // it.
  EXPECT_NE(Vxq(env, "settings").out.find("Config.MyCall=NOCALL  [default]"), std::string::npos);

  // The value is missing, and the command ends with status 2.
  EXPECT_EQ(Vxq(env, "set Config MyCall").status, 2);
}

}  // namespace
}  // namespace vxq

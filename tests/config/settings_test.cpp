/*
 * Checks how the text of VXQNEWS.INI becomes the program's settings, and how start hour, end hour
 * and minutes become the hourly schedule. The loading tests set up a TestEnv, write the file if
 * they need one, call LoadSettings and read the outcome through AppSettings. LoadSettings takes no
 * path, so the environment and the file must be in place before the call. The settings are shared
 * state that outlives a single load, which is why values from an earlier load must be replaced
 * too. The remaining tests check the key table, the lookup of user files and BuildSchedule
 * directly.
 */
#include "config/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <optional>

#include "config/profile.h"
#include "config/setting_values.h"
#include "core/sjis.h"
#include "core/state.h"
#include "support/test_env.h"

using namespace std::string_literals;

namespace vxq {
namespace {

// Sets or removes an environment variable for one test.
class EnvVar {
 public:
  // A null value removes the variable instead of setting it, so a test can hide what the user's
  // shell exports.
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old text is copied before the change, because setenv and unsetenv may invalidate the
    // pointer that getenv returned.
    if (const char* v = ::getenv(name)) old_ = v;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    // An empty old_ means the variable did not exist before. It is then removed again, which
    // differs from leaving it set to an empty string.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals passed here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LoadSettings, NoFileGivesEveryDefault) {
  test::TestEnv env;
  // Both are removed so that the Editor default does not depend on the machine running the test.
  EnvVar visual("VISUAL", nullptr), editor("EDITOR", nullptr);
  LoadSettings();
  const Settings& s = AppSettings();
  EXPECT_EQ(s.MyCall, "NOCALL");
  EXPECT_EQ(s.HomeRBBS, "JA1BBS.#13.JNET.JPN.AS");
  EXPECT_EQ(s.Link, "RS232C");
  EXPECT_EQ(s.Mode, "FWD");
  EXPECT_EQ(s.MsgDir, env.Dir());
  EXPECT_EQ(s.UserDir, env.Dir());
  EXPECT_EQ(s.UserDirPrefix, env.Dir());
  EXPECT_EQ(s.Editor, "xdg-open");
  EXPECT_EQ(s.WEBBrowser, "xdg-open");
  EXPECT_EQ(s.spooldir, env.Path("VXQSPOOL"));
  EXPECT_EQ(s.TextViewFontName, ToSjis("標準明朝"));
  EXPECT_EQ(s.spoolup, -1);
  EXPECT_EQ(s.TimeLimit, -1);
  EXPECT_EQ(s.ReadCommand, "R");
  EXPECT_TRUE(s.MonitorOn);
  EXPECT_EQ(s.TextViewFontSize, 12);
  ASSERT_EQ(s.Schedule.size(), 25u);  // 00:00 to 23:00 and the end marker
  EXPECT_EQ(s.Schedule.front(), "00:00");
  EXPECT_EQ(s.Schedule[23], "23:00");
  EXPECT_EQ(s.Schedule.back(), "-1");
  EXPECT_FALSE(s.DeveloperFlag);
  EXPECT_FALSE(ProfileHasKey("Config", "MyCall", env.SettingsPath()));
  EXPECT_FALSE(env.Exists("VXQNEWS.INI"));  // loading writes nothing

  // This second guard on EDITOR saves "not set" as the old state. Guards are destroyed in reverse
  // order, so it removes nano first, and then the earlier guard puts back the user's own value.
  EnvVar chosen("EDITOR", "nano");
  LoadSettings();
  EXPECT_EQ(AppSettings().Editor, "nano");
}

TEST(LoadSettings, HandWrittenValuesAreNormalised) {
  test::TestEnv env;
  const std::string longDir = "/home/ham/My Packet Radio/Messages from the home BBS/";
  env.Write("VXQNEWS.INI",
            "[config]\r\n"
            "mycall=ja1abc-10\r\n"  // nine characters: the first six count
            "homerbbs= ja1bbs . #13.jnet.jpn.as\r\n"
            "MyName=  Taro  Yamada\r\n"  // blanks inside a name stay
            "mode=auto\r\n"
            "Link=tnc\r\n"
            "Baud= 96 00\r\n"
            "Editor=\r\n"  // present but empty: not the default
            "MsgDir=" +
                longDir +
                "\r\n"  // paths keep case, blanks and length
                "UserDir=/home/ham/Vxq//\r\n"
                "Device=/dev/ttyUSB0\r\n"
                "SendDelay=250ms\r\n"
                "Monitor=on\r\n"  // on only when exactly "ON"
                "Language=1\r\n"
                "[Font]\r\n"
                "TextViewFontName= " +
                ToSjis("ＭＳ 明朝") +
                " \r\n"
                "TextViewFontSize=\r\n"
                "[Timer]\r\n"
                "enable=on\r\n"
                "StartHour= 22\r\n"
                "EndHour=2 \r\n"
                "Minutes=5\r\n"
                "[Server]\r\n"
                "Enable= o n\r\n");
  LoadSettings();
  const Settings& s = AppSettings();
  EXPECT_EQ(s.MyCall, "JA1ABC");
  // Blanks go even from the inside of this value, as they do for Baud, where "96 00" gives 9600.
  // MyName loses them only at its ends.
  EXPECT_EQ(s.HomeRBBS, "JA1BBS.#13.JNET.JPN.AS");
  EXPECT_EQ(s.MyName, "Taro  Yamada");
  EXPECT_EQ(s.Mode, "AUTO");
  EXPECT_EQ(s.Link, "TNC");
  EXPECT_EQ(s.Baud, "9600");
  EXPECT_EQ(s.Editor, "");
  // The closing slash is dropped, and UserDir loses both of its two.
  EXPECT_EQ(s.MsgDir, longDir.substr(0, longDir.size() - 1));
  EXPECT_EQ(s.UserDir, "/home/ham/Vxq");
  EXPECT_EQ(s.UserDirPrefix, "/home/ham/Vxq");
  EXPECT_EQ(s.Device, "/dev/ttyUSB0");
  EXPECT_EQ(s.SendDelay, 250);
  EXPECT_FALSE(s.MonitorOn);
  EXPECT_EQ(AppState().LanguageEnglish, 1);
  EXPECT_EQ(s.TextViewFontName, ToSjis("ＭＳ 明朝"));
  // A number that is present but empty reads as 0, while ListMenuFontSize, which is absent, gets
  // its default of 12.
  EXPECT_EQ(s.TextViewFontSize, 0);
  EXPECT_EQ(s.ListMenuFontSize, 12);
  // Here "on" is raised to "ON", and "o n" below is closed up as well, unlike Monitor above, which
  // stays off for the same text.
  EXPECT_EQ(s.TimerEnable, "ON");
  EXPECT_EQ(s.ServerEnable, "ON");
  EXPECT_EQ(s.Schedule,
            (std::vector<std::string>{"22:05", "23:05", "00:05", "01:05", "02:05", "-1"}));
}

TEST(LoadSettings, ValuesOutsideTheirBoundsAreTakenAsTheDialogsWouldAndLoggedOnce) {
  test::TestEnv env;
  env.Write("VXQNEWS.INI",
            "[Config]\r\n"
            "RcvTimeOut=45\r\n"  // a number box: the nearest bound
            "SendTimeOut=0\r\n"
            "Port=9\r\n"  // a choice of four: the default
            "Mode=TURBO\r\n"
            "Baud=115200\r\n"
            "[Timer]\r\n"
            "Minutes=75\r\n"
            "Enable=maybe\r\n"
            "[AutoPilot]\r\n"
            "TitleColum=0\r\n"  // read by the run, not the loader: still told
            "TimeLimit=-5\r\n");
  LoadSettings();
  const Settings& s = AppSettings();
  EXPECT_EQ(s.RcvTimeOut, 30);
  EXPECT_EQ(s.SendTimeOut, 1);
  EXPECT_EQ(s.Port, 1);
  EXPECT_EQ(s.Mode, "FWD");
  EXPECT_EQ(s.Baud, "9600");
  EXPECT_EQ(s.Minutes, "00") << "a time the timer dialog refuses is not taken";
  EXPECT_EQ(s.TimerEnable, "OFF");
  EXPECT_EQ(s.TimeLimit, -1);
  // This read comes before the log is fetched, so the count below would also show a second report
  // caused by it.
  EXPECT_EQ(ReadSettingInt(Key::TitleColum), 1);
  EXPECT_EQ(s.Schedule.front(), "00:00");

  const std::string log = env.Read("LOG.TXT");
  for (const char* line : {"LoadSettings>[Config] RcvTimeOut=45: ", "(1 to 30)", "30 ",
                           "[Config] Port=9", "[Config] Mode=TURBO", "[Timer] Minutes=75",
                           "[AutoPilot] TitleColum=0", "[AutoPilot] TimeLimit=-5"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  size_t lines = 0;
  // Stepping one past each match keeps find from returning the same place forever.
  for (size_t at = 0; (at = log.find("LoadSettings>", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 9u) << log;  // once each
  // A key within its bounds is not told, and neither is one read again without a load.
  EXPECT_EQ(log.find("MyCall"), std::string::npos);
  (void)ReadSettingInt(Key::TitleColum);
  // Comparing the whole log shows that the repeated read added no line of any kind.
  EXPECT_EQ(env.Read("LOG.TXT"), log);
}

// Each key of the table is found by its own name, whatever the case: a second row under the
// same name (a key added twice) would never be read.
TEST(SettingKeys, EveryKeyIsFoundByItsNameAndOnlyOnce) {
  for (const KeySpec& k : SettingKeys()) {
    const std::string name = SettingKeyName(k, k.perWindow ? "Terminal" : "");
    std::string lower = name;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string window;
    // The addresses are compared, not the contents: with two rows of one name, the lookup could
    // return only one of them, and the other row would fail here.
    EXPECT_EQ(FindSettingKey(k.section, lower, &window), &k) << k.section << "." << name;
    if (k.perWindow) EXPECT_EQ(window, "Terminal");
    EXPECT_EQ(&SettingKey(k.id), &k) << name;
    // A default within the key's own bounds.
    EXPECT_FALSE(SettingInBounds(k, TidiedValue(k, SettingDefault(k)))) << name;
  }
}

TEST(LoadSettings, UnreadableFileGivesDefaults) {
  test::TestEnv env;
  // The s suffix keeps the length of the literal; without it the string would end at the leading
  // NUL and the file would be empty.
  env.Write("VXQNEWS.INI", "\0\xFF[Config\r\nMyCall\r\n\x82"s);
  // A leftover value is planted so that the test fails if the load merely leaves the old settings
  // standing.
  AppSettings().MyCall = "JA1OLD";
  LoadSettings();
  EXPECT_EQ(AppSettings().MyCall, "NOCALL");
  EXPECT_EQ(AppSettings().UserDirPrefix, env.Dir());
}

TEST(UserFile, FoundWithoutRegardToCase) {
  test::TestEnv env;
  env.Write("readhtml.txt", "x");
  EXPECT_EQ(UserFile("READhtml.TXT"), env.Path("readhtml.txt"));
  // When no file matches, the path is built from the name as asked for.
  EXPECT_EQ(UserFile("LOG.TXT"), env.Path("LOG.TXT"));
}

TEST(BuildSchedule, EndsWithinTwentyFiveEntriesForAnyHours) {
  // Both end hours are included, so 10 to 11 gives two times, but equal hours give none. Hours are
  // compared after the modulo: 24 to 0 is therefore empty, and 23 to 25 runs 23, 0, 1.
  const struct {
    const char* start;
    const char* end;
    const char* minutes;
    std::vector<std::string> want;
  } cases[] = {
      {"22", "2", "5", {"22:05", "23:05", "00:05", "01:05", "02:05", "-1"}},  // past midnight
      {"9", "9", "00", {"-1"}},                                               // empty
      {"10", "11", "30", {"10:30", "11:30", "-1"}},
      {"25", "2", "0", {"01:00", "02:00", "-1"}},  // hours beyond 23 count modulo 24
      {"23", "25", "0", {"23:00", "00:00", "01:00", "-1"}},
      {"-1", "1", "0", {"23:00", "00:00", "01:00", "-1"}},  // negative hours too
      {"ab", "1", "7", {"00:07", "01:07", "-1"}},           // no digits: hour 0
      {"24", "0", "0", {"-1"}},                             // 24 is 0 again
  };
  for (const auto& c : cases)
    EXPECT_EQ(BuildSchedule(c.start, c.end, c.minutes), c.want) << c.start << "-" << c.end;

  // The longest lists: every hour once, then the marker.
  for (const char* start : {"0", "1", "13", "-99999999999", "99999999999"}) {
    // The hours mix values in range, negative, too large for an int and without digits, since the
    // bound must hold for whatever text the file contains.
    for (const char* end : {"23", "0", "12", "-5", "1000", "zz"}) {
      auto list = BuildSchedule(start, end, "0");
      EXPECT_LE(list.size(), 25u) << start << "-" << end;
      EXPECT_EQ(list.back(), "-1");
    }
  }
  EXPECT_EQ(BuildSchedule("0", "23", "0").size(), 25u);
  // The full length is also reached across midnight: 01:00 to 23:00 is 23 times, 00:00 is the
  // 24th, and the marker makes 25.
  EXPECT_EQ(BuildSchedule("1", "0", "0").size(), 25u);
}

}  // namespace
}  // namespace vxq

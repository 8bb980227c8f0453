#include "config/settings.h"

#include <cstdio>
#include <cstdlib>

#include "config/profile.h"
#include "config/setting_values.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"

namespace vxq {

namespace {

// Hand-edited values outside their bounds, told once per load in the activity log.
void LogOutOfBounds(const ProfileSnapshot& file) {
  for (const OutOfBoundsValue& v : SettingsOutOfBounds(file))
    LogLine("LoadSettings>[" + std::string(v.spec->section) + "] " + v.spec->name + "=" + v.stored +
            Bilingual(": 範囲外です (", ": out of bounds (") + SettingBoundsText(*v.spec) +
            Bilingual(")。", "); ") + v.used + Bilingual(" とします", " is used"));
}

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

int HourOfDay(const std::string& text) { return ((ProfileIntValue(text) % 24) + 24) % 24; }

}  // namespace

Settings DefaultSettings() {
  Settings d;
  for (const KeySpec& k : SettingKeys()) {
    if (k.text) d.*k.text = SettingDefault(k);
    if (k.number) d.*k.number = ProfileIntValue(SettingDefault(k));
  }
  return d;
}

void LoadSettings(bool showDialog) {
  Trace("LoadSettings");
  const Settings running = AppSettings();
  const ProfileSnapshot file(AppState().SettingsPath);
  Settings s = DefaultSettings();
  for (const KeySpec& k : SettingKeys()) {
    if (k.text) s.*k.text = ReadSettingFrom(file, k, s.*k.text);
    if (k.number)
      s.*k.number = ProfileIntValue(ReadSettingFrom(file, k, std::to_string(s.*k.number)));
  }

  s.UserDirPrefix = s.UserDir;
  s.MonitorOn = s.MonitorText == "ON";
  s.SendDelay = ProfileIntValue(s.SendDelayText);
  s.TextViewFontSize = ProfileIntValue(s.TextViewFontSizeText);
  s.ListMenuFontSize = ProfileIntValue(s.ListMenuFontSizeText);
  // No station call sign unlocks the developer's preset words in this build.
  s.DeveloperFlag = false;
  // In mode "DJLMB" the DJL mailbox configuration decides this below; a configuration that
  // cannot be read leaves the flag as it was.
  s.DjlSubdirectory = AppSettings().DjlSubdirectory;
  s.Schedule = BuildSchedule(s.StartHour, s.EndHour, s.Minutes);
  if (showDialog) {
    // A reload for the setup dialog: the store, the user files and the language in use stay
    // until the next start.
    s.MsgDir = running.MsgDir;
    s.UserDir = running.UserDir;
    s.UserDirPrefix = running.UserDirPrefix;
    s.Language = running.Language;
  }
  AppState().LanguageEnglish = s.Language == 1 ? 1 : 0;
  AppSettings() = std::move(s);
  LogOutOfBounds(file);
  if (DjlMode() && DjlConfigHook()) DjlConfigHook()();
  if (showDialog && SetupDialogHook()) SetupDialogHook()();
}

std::function<void()>& SetupDialogHook() {
  static std::function<void()> opener;
  return opener;
}

std::function<void()>& DjlConfigHook() {
  static std::function<void()> reader;
  return reader;
}

std::vector<SettingItem> SettingItems() {
  std::vector<SettingItem> items;
  const Settings& s = AppSettings();
  for (const KeySpec& k : SettingKeys()) {
    if (k.text) items.push_back({k.section, k.name, s.*k.text});
    if (k.number) items.push_back({k.section, k.name, std::to_string(s.*k.number)});
  }
  return items;
}

// Hand-edited hours outside 0 to 23 count modulo 24, so the walk from the first hour to the
// last always meets it within a day: at most 24 times and the end marker.
std::vector<std::string> BuildSchedule(const std::string& startHour, const std::string& endHour,
                                       const std::string& minutes) {
  const int end = HourOfDay(endHour);
  const std::string mm = TwoDigits(ProfileIntValue(minutes));
  std::vector<std::string> list;
  for (int h = HourOfDay(startHour); h != end; h = (h + 1) % 24)
    list.push_back(TwoDigits(h) + ":" + mm);
  if (!list.empty()) list.push_back(TwoDigits(end) + ":" + mm);
  list.push_back("-1");
  return list;
}

}  // namespace vxq

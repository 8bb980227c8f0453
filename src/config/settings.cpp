#include "config/settings.h"

#include <cstdio>
#include <cstdlib>

#include "config/profile.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"

namespace vxq {

namespace {

// How a text value is tidied after reading.
enum class Norm {
  Keep,     // as read
  NulTrim,  // trailing NULs removed (free text such as the name)
  Compact,  // every blank removed, ends at the first NUL
  Upper,    // as Compact, then upper case
  Trim,     // blanks removed at both ends
  Path,     // ends at the first NUL, trailing separators removed; case and blanks kept
};

// Paths keep their full length on this host; other texts have the lengths of the classic file.
constexpr int kPathSize = 4096;

struct KeyDef {
  const char* section;
  const char* key;
  std::string Settings::*text = nullptr;
  int Settings::*number = nullptr;
  int size = 0;  // buffer size: the longest value plus one
  Norm norm = Norm::Keep;
};

KeyDef Text(const char* section, const char* key, std::string Settings::*field, int maxChars,
            Norm norm = Norm::Keep) {
  return {section, key, field, nullptr, maxChars + 1, norm};
}
KeyDef PathKey(const char* section, const char* key, std::string Settings::*field) {
  return {section, key, field, nullptr, kPathSize, Norm::Path};
}
KeyDef Int(const char* section, const char* key, int Settings::*field) {
  return {section, key, nullptr, field, 0, Norm::Keep};
}

const std::vector<KeyDef>& Keys() {
  using St = Settings;
  static const std::vector<KeyDef> keys = {
      Text("Config", "MyCall", &St::MyCall, 6, Norm::Upper),
      Text("Config", "HomeRBBS", &St::HomeRBBS, 39, Norm::Upper),
      Text("Config", "MyName", &St::MyName, 79, Norm::NulTrim),
      Text("Config", "Link", &St::Link, 9, Norm::Upper),
      Text("Config", "Baud", &St::Baud, 9, Norm::Compact),
      Int("Config", "Port", &St::Port),
      PathKey("Config", "Device", &St::Device),
      Int("Config", "PacLen", &St::PacLen),
      PathKey("Config", "MsgDir", &St::MsgDir),
      PathKey("Config", "UserDir", &St::UserDir),
      PathKey("Config", "Editor", &St::Editor),
      Text("Config", "Mode", &St::Mode, 9, Norm::Upper),
      Text("Config", "TimeZone", &St::TimeZone, 5),
      Int("Config", "RcvTimeOut", &St::RcvTimeOut),
      Int("Config", "SendTimeOut", &St::SendTimeOut),
      Text("Config", "SendDelay", &St::SendDelayText, 9),
      Int("Config", "XFlow", &St::XFlow),
      Int("Config", "Language", &St::Language),
      Text("Config", "Monitor", &St::MonitorText, 9),
      Text("Font", "TextViewFontName", &St::TextViewFontName, 19, Norm::Trim),
      Text("Font", "TextViewFontSize", &St::TextViewFontSizeText, 4),
      Text("Font", "ListMenuFontName", &St::ListMenuFontName, 19, Norm::Trim),
      Text("Font", "ListMenuFontSize", &St::ListMenuFontSizeText, 4),
      Text("Timer", "Enable", &St::TimerEnable, 4, Norm::Upper),
      Text("Timer", "StartHour", &St::StartHour, 4, Norm::Trim),
      Text("Timer", "EndHour", &St::EndHour, 4, Norm::Trim),
      Text("Timer", "Minutes", &St::Minutes, 4, Norm::Trim),
      Int("Timer", "Mode", &St::TimerMode),
      Int("Timer", "IntervalMinutes", &St::IntervalMinutes),
      Text("Server", "Enable", &St::ServerEnable, 4, Norm::Upper),
      PathKey("Option", "djldir", &St::djldir),
      PathKey("Option", "djlspool", &St::djlspool),
      PathKey("Option", "spooldir", &St::spooldir),
      Int("Option", "spoolup", &St::spoolup),
      PathKey("Option", "HTMLEditor", &St::HTMLEditor),
      PathKey("Option", "WEBBrowser", &St::WEBBrowser),
      Text("AutoPilot", "TitlePrompt", &St::TitlePrompt, 159),
      Int("AutoPilot", "TimeLimit", &St::TimeLimit),
      Text("AutoPilot", "ReadCommand", &St::ReadCommand, 6),
  };
  return keys;
}

std::string TrimBlanks(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string StripSeparators(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Normalise(const std::string& v, Norm norm) {
  switch (norm) {
    case Norm::Keep:
      return v;
    case Norm::NulTrim:
      return NulTrim(v);
    case Norm::Compact:
      return SpaceCut(v);
    case Norm::Upper:
      return SjisUpper(SpaceCut(v));
    case Norm::Trim:
      return TrimBlanks(v);
    case Norm::Path:
      return StripSeparators(NulCut(v));
  }
  return v;
}

std::string EditorDefault() {
  for (const char* name : {"VISUAL", "EDITOR"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "xdg-open";
}

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

int HourOfDay(const std::string& text) { return ((ProfileIntValue(text) % 24) + 24) % 24; }

}  // namespace

Settings DefaultSettings() {
  const std::string& dir = AppState().ProgramDir;
  const std::string font = ToSjis("標準明朝");
  Settings d;
  d.HomeRBBS = "JA1BBS.#13.JNET.JPN.AS";
  d.MsgDir = dir;
  d.UserDir = dir;
  d.Editor = EditorDefault();
  d.TextViewFontName = font;
  d.ListMenuFontName = font;
  d.djldir = PathJoin(dir, "BBS");
  d.djlspool = PathJoin(dir, "DJLSPOOL");
  d.spooldir = PathJoin(dir, "VXQSPOOL");
  d.HTMLEditor = "xdg-open";
  d.WEBBrowser = "xdg-open";
  return d;
}

void LoadSettings(bool showDialog) {
  Trace("LoadSettings");
  const Settings running = AppSettings();
  const ProfileSnapshot file(AppState().SettingsPath);
  const Settings d = DefaultSettings();
  Settings s = d;
  for (const KeyDef& k : Keys()) {
    if (k.number)
      s.*k.number = file.Int(k.section, k.key, d.*k.number);
    else
      s.*k.text = Normalise(file.String(k.section, k.key, d.*k.text, k.size), k.norm);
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
  if (DjlMode() && DjlConfigReader()) DjlConfigReader()();
  if (showDialog && SetupDialogOpener()) SetupDialogOpener()();
}

std::function<void()>& SetupDialogOpener() {
  static std::function<void()> opener;
  return opener;
}

std::function<void()>& DjlConfigReader() {
  static std::function<void()> reader;
  return reader;
}

std::vector<SettingItem> SettingItems() {
  std::vector<SettingItem> items;
  const Settings& s = AppSettings();
  for (const KeyDef& k : Keys())
    items.push_back({k.section, k.key, k.number ? std::to_string(s.*k.number) : s.*k.text});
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

// vxq settings, vxq set: the settings record and single keys of the settings file.
#include <string>

#include "cli/verbs.h"
#include "config/profile.h"
#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"

namespace vxq::cli {

namespace {

int SettingsVerb(Invocation& inv) {
  if (WantsHelp(inv, "settings [FILE]",
                "Prints every key of the settings file (FILE, or the one --settings or the "
                "program directory gives) as Section.Key=value, marked [file] when the file "
                "holds it and [default] otherwise, then the values derived from them"))
    return 0;
  if (inv.args.size() > 1) {
    PrintError("usage: vxq settings [FILE]");
    return 2;
  }
  // The FILE argument overrides --settings. It has to be stored before StartEngine, which chooses
  // the settings file from inv.settingsFile.
  if (inv.args.size() == 1) inv.settingsFile = inv.args[0];
  StartEngine(inv);
  // The items carry a value whether or not the file has the key, so the file itself is asked which
  // keys it holds. A key stored with its default value is therefore still marked [file].
  const ProfileSnapshot file(AppState().SettingsPath);
  for (const SettingItem& item : SettingItems()) {
    const bool stored = file.Find(item.section, item.key).has_value();
    Print(item.section + "." + item.key + "=" + item.value + (stored ? "  [file]" : "  [default]"));
  }
  const Settings& s = AppSettings();
  Print("Derived.UserDirPrefix=" + s.UserDirPrefix);
  Print(std::string("Derived.MonitorOn=") + (s.MonitorOn ? "1" : "0"));
  Print("Derived.SendDelay=" + std::to_string(s.SendDelay));
  Print("Derived.TextViewFontSize=" + std::to_string(s.TextViewFontSize));
  Print("Derived.ListMenuFontSize=" + std::to_string(s.ListMenuFontSize));
  // An entry of -1 holds no time and is left out.
  for (const std::string& time : s.Schedule)
    if (time != "-1") Print("Derived.Schedule=" + time);
  return 0;
}

int SetVerb(Invocation& inv) {
  if (WantsHelp(inv, "set SECTION KEY VALUE [FILE]",
                "Writes one key of the settings file, as a dialog's OK would; for example "
                "vxq set Config MyCall JA1ABC. vxq settings shows the keys"))
    return 0;
  if (inv.args.size() < 3 || inv.args.size() > 4) {
    PrintError("usage: vxq set SECTION KEY VALUE [FILE]");
    return 2;
  }
  if (inv.args.size() == 4) inv.settingsFile = inv.args[3];
  StartEngine(inv);
  // Arguments arrive in the terminal's encoding while the engine's strings are CP932, so section,
  // key and value are converted before they are written, and PrintError can take the names as they
  // are.
  const std::string section = FromLocale(inv.args[0]);
  const std::string key = FromLocale(inv.args[1]);
  // SettingsPath is settled during StartEngine and so follows a FILE argument. The names are
  // passed on as given, without a look at SettingItems.
  if (!WritePrivateProfileString(section, key, FromLocale(inv.args[2]), AppState().SettingsPath)) {
    PrintError("vxq set: cannot write " + section + "." + key + " to " +
               FromLocale(AppState().SettingsPath));
    return 1;
  }
  return 0;
}

const Verb settingsVerb("settings", "settings [FILE]", "print the loaded settings", SettingsVerb);
const Verb setVerb("set", "set SECTION KEY VALUE [FILE]", "write one key of the settings file",
                   SetVerb);

}  // namespace

}  // namespace vxq::cli

// vxq settings, vxq set: the settings record and single keys of the settings file.
#include <string>

#include "cli/verbs.h"
#include "config/profile.h"
#include "config/setting_values.h"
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
  // This has to come before StartEngine, which gets the path through inv: a FILE given here takes
  // the place of whatever --settings put there.
  if (inv.args.size() == 1) inv.settingsFile = inv.args[0];
  StartEngine(inv);
  // Read separately from the loaded record, because a record value looks the same whether it was
  // stored or filled in; show asks this snapshot to choose between [file] and [default].
  const ProfileSnapshot file(AppState().SettingsPath);
  auto show = [&](const std::string& section, const std::string& key, const std::string& value) {
    const bool stored = file.Find(section, key).has_value();
    Print(section + "." + key + "=" + value + (stored ? "  [file]" : "  [default]"));
  };
  for (const SettingItem& item : SettingItems()) show(item.section, item.key, item.value);
  // The keys their owners read when they use them; a window's place once it has one.
  for (const KeySpec& k : SettingKeys()) {
    // Keys with a text or number member are passed over here. The rest are read straight from the
    // snapshot, with SettingDefault as the fallback.
    if (k.text || k.number) continue;
    if (!k.perWindow) show(k.section, k.name, ReadSettingFrom(file, k, SettingDefault(k)));
    // A per-window key is tried under each window name and printed only when the file holds it, so
    // these lines carry [file]. For other keys the empty span makes the loop run zero times.
    for (const char* window : k.perWindow ? WindowNames() : std::span<const char* const>{})
      if (file.Find(k.section, SettingKeyName(k, window)))
        show(k.section, SettingKeyName(k, window),
             ReadSettingFrom(file, k, SettingDefault(k), window));
  }
  const Settings& s = AppSettings();
  Print("Derived.UserDirPrefix=" + s.UserDirPrefix);
  Print(std::string("Derived.MonitorOn=") + (s.MonitorOn ? "1" : "0"));
  Print("Derived.SendDelay=" + std::to_string(s.SendDelay));
  Print("Derived.TextViewFontSize=" + std::to_string(s.TextViewFontSize));
  Print("Derived.ListMenuFontSize=" + std::to_string(s.ListMenuFontSize));
  // Entries of "-1" are left out, so a schedule of one time and otherwise "-1" prints a single
  // line.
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
  std::string window;
  // The window found here goes on to SettingKeyName and WriteSetting, so the name in the messages
  // and the key written belong to the same window.
  const KeySpec* spec = FindSettingKey(inv.args[0], inv.args[1], &window);
  if (!spec) {
    PrintError("vxq set: the settings file has no key " + FromLocale(inv.args[0]) + "." +
               FromLocale(inv.args[1]) + " (vxq settings lists them)");
    return 2;
  }
  const std::string name = std::string(spec->section) + "." + SettingKeyName(*spec, window);
  const std::string value = FromLocale(inv.args[2]);
  // Tested after the conversion from the terminal's encoding, on the bytes that would be stored. A
  // refused value never reaches WriteSetting and gives status 2; a write that fails gives 1.
  if (!SettingValueAllowed(*spec, value)) {
    PrintError("vxq set: " + name + " takes " + SettingBoundsText(*spec) + ", not " + value);
    return 2;
  }
  if (WriteResult written = WriteSetting(spec->id, value, window); !written) {
    PrintError("vxq set: " + name + ": " + written.Message());
    return 1;
  }
  return 0;
}

// Both verb functions are local to this file, so these objects are the only way the rest of the
// program reaches them.
const Verb settingsVerb("settings", "settings [FILE]", "print the loaded settings", SettingsVerb);
const Verb setVerb("set", "set SECTION KEY VALUE [FILE]", "write one key of the settings file",
                   SetVerb);

}  // namespace

}  // namespace vxq::cli

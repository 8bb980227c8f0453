/*
 * Turns a key's table entry into the value its readers get, and passes writes on to the profile
 * functions. A read finds the key's name, takes the stored text or the default, cuts and tidies
 * it, then brings it within the key's bounds. The single-key readers take a new snapshot of the
 * file on each call, while a caller of ReadSettingFrom supplies one snapshot for many keys.
 */
#include "config/setting_values.h"

#include "config/profile.h"
#include "core/state.h"

namespace vxq {

namespace {

// The value before the bounds: the stored text or `def`, cut and tidied.
std::string Tidied(const ProfileSnapshot& file, const KeySpec& spec, const std::string& def,
                   std::string_view window) {
  const std::string name = SettingKeyName(spec, window);
  if (spec.type != KeyType::Number)
    return TidiedValue(spec, file.String(spec.section, name, def, spec.maxChars + 1));
  const std::optional<std::string> stored = file.Find(spec.section, name);
  // A stored number is reduced to the text of its integer before the bounds are checked; a missing
  // key gives the default text unconverted.
  return stored ? std::to_string(ProfileIntValue(*stored)) : def;
}

std::string Read(const KeySpec& spec, const std::string& def, std::string_view window) {
  return ReadSettingFrom(ProfileSnapshot(AppState().SettingsPath), spec, def, window);
}

}  // namespace

std::string ReadSettingFrom(const ProfileSnapshot& file, const KeySpec& spec,
                            const std::string& def, std::string_view window) {
  // A default passes through the same bounds check as a stored value.
  std::string value = Tidied(file, spec, def, window);
  if (std::optional<std::string> within = SettingInBounds(spec, value)) return *within;
  return value;
}

std::vector<OutOfBoundsValue> SettingsOutOfBounds(const ProfileSnapshot& file) {
  std::vector<OutOfBoundsValue> found;
  for (const KeySpec& spec : SettingKeys()) {
    // The name in a per-window entry is only a suffix, so it can't be looked up without a window's
    // name.
    if (spec.perWindow) continue;
    const std::optional<std::string> stored = file.Find(spec.section, spec.name);
    if (!stored) continue;
    if (std::optional<std::string> within =
            SettingInBounds(spec, Tidied(file, spec, SettingDefault(spec), {})))
      found.push_back({&spec, *stored, *within});
  }
  return found;
}

std::string ReadSetting(Key id, std::string_view window) {
  const KeySpec& spec = SettingKey(id);
  return Read(spec, SettingDefault(spec), window);
}

int ReadSettingInt(Key id, std::string_view window) {
  return ProfileIntValue(ReadSetting(id, window));
}

std::string ReadDialogSetting(Key id) {
  const KeySpec& spec = SettingKey(id);
  return Read(spec, spec.dialogDef ? *spec.dialogDef : SettingDefault(spec), {});
}

bool SettingStored(Key id, std::string_view window) {
  const KeySpec& spec = SettingKey(id);
  return ProfileHasKey(spec.section, SettingKeyName(spec, window), AppState().SettingsPath);
}

WriteResult WriteSettings(const std::vector<SettingWrite>& writes) {
  // Gathering the edits first lets one call carry them all, which the all-or-nothing write depends
  // on.
  std::vector<ProfileEdit> edits;
  for (const SettingWrite& w : writes) {
    const KeySpec& spec = SettingKey(w.id);
    edits.push_back({spec.section, SettingKeyName(spec, w.window), w.value});
  }
  return WriteProfileKeys(edits, AppState().SettingsPath);
}

WriteResult WriteSetting(Key id, const std::string& value, std::string_view window) {
  return WriteSettings({{id, value, std::string(window)}});
}

}  // namespace vxq

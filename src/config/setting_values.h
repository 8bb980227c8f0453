// Reading and writing the keys of the settings file, through the table of keys
// (config/setting_keys.h) only: the reader gets the stored value or the key's default, cut to
// its length, tidied and brought within its bounds; a write of several keys lands whole or
// not at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/setting_keys.h"
#include "core/write_result.h"

namespace vxq {

class ProfileSnapshot;

// A key as its readers see it. `window` names the window of a window's geometry key.
std::string ReadSetting(Key id, std::string_view window = {});
int ReadSettingInt(Key id, std::string_view window = {});
// As ReadSetting, with the default the AutoPilot settings dialog shows where it differs.
std::string ReadDialogSetting(Key id);
// Whether the settings file holds the key.
bool SettingStored(Key id, std::string_view window = {});

// A key read from one reading of the file (the loader), with `def` for a missing key.
std::string ReadSettingFrom(const ProfileSnapshot& file, const KeySpec& spec,
                            const std::string& def, std::string_view window = {});

// A stored value outside its key's bounds, and the value read in its place.
struct OutOfBoundsValue {
  const KeySpec* spec;
  std::string stored;
  std::string used;
};
std::vector<OutOfBoundsValue> SettingsOutOfBounds(const ProfileSnapshot& file);

struct SettingWrite {
  Key id;
  std::string value;
  std::string window = {};  // a window's geometry key: the window's name
};
// Writes the keys in one rewrite of the settings file: all land or none does.
[[nodiscard]] WriteResult WriteSettings(const std::vector<SettingWrite>& writes);
[[nodiscard]] WriteResult WriteSetting(Key id, const std::string& value,
                                       std::string_view window = {});

}  // namespace vxq

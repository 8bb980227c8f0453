// The keys a dialog's OK writes to the settings file.
#pragma once

#include <string>
#include <vector>

namespace vxq {

struct SettingKey {
  const char* key;
  std::string value;
};

// Writes the keys of one section of the settings file in the given order. When a key cannot
// be written the user is told once, with the file and the reason, the keys after it are
// still tried, and false comes back.
bool WriteSettingKeys(const std::string& section, const std::vector<SettingKey>& keys);

}  // namespace vxq

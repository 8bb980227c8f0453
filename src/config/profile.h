// The settings file in the classic profile format: "[Section]" lines and "key=value" lines.
// Section and key names match without regard to case; a write keeps every other line of the
// file byte for byte and lands atomically.
#pragma once

#include <optional>
#include <string>

namespace vxq {

// The stored value, or `def` when the key is absent, cut to size - 1 characters. An empty
// stored value gives "". Returns the length of the result, which goes to `out`.
int GetPrivateProfileString(const std::string& section, const std::string& key,
                            const std::string& def, std::string& out, int size,
                            const std::string& file);
// Convenience form of the above.
std::string ProfileString(const std::string& section, const std::string& key,
                          const std::string& def, int size, const std::string& file);
// The decimal value of the stored text (its leading sign and digits), or `def` when absent.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file);
// Stores the value, creating the file, section and key as needed. False on failure.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file);

// Whether the key is present in the file (for "[file]" and "[default]" reports).
bool ProfileHasKey(const std::string& section, const std::string& key, const std::string& file);

}  // namespace vxq

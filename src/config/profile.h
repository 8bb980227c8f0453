// The settings file in the classic profile format: "[Section]" lines and "key=value" lines.
// Section and key names match without regard to case; a write keeps every other line of the
// file byte for byte and lands atomically.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/write_result.h"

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

// One key to set in a write of several.
struct ProfileEdit {
  std::string section;
  std::string key;
  std::string value;
};
// Sets every key in one rewrite of the file: all of them land, or none (the file is left as
// it was and the result says why).
[[nodiscard]] WriteResult WriteProfileKeys(std::span<const ProfileEdit> edits,
                                           const std::string& file);

// Whether the key is present in the file (for "[file]" and "[default]" reports).
bool ProfileHasKey(const std::string& section, const std::string& key, const std::string& file);

// Whether two section or key names are the same name (ASCII letters without regard to case).
bool ProfileNamesEqual(std::string_view a, std::string_view b);

// The value of a number as a profile integer read sees it: optional blanks, an optional sign
// and the leading digits; anything else gives 0. Values beyond int are held at its limits.
int ProfileIntValue(std::string_view text);

// One reading of a settings file, for readers that look up many keys at once (the loader).
// A file that is missing or cannot be read reads as empty.
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(const std::string& file);
  // The stored value (trimmed of blanks and tabs), or nothing when the key is absent.
  std::optional<std::string> Find(const std::string& section, const std::string& key) const;
  // As GetPrivateProfileString and GetPrivateProfileInt.
  std::string String(const std::string& section, const std::string& key, const std::string& def,
                     int size) const;
  int Int(const std::string& section, const std::string& key, int def) const;

 private:
  std::string text_;
};

}  // namespace vxq

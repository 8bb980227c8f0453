/*
 * Creates the program's single settings object on first use and finds user files under its
 * UserDirPrefix.
 */
#include "core/settings_record.h"

#include "core/paths.h"

namespace vxq {

Settings& AppSettings() {
  static Settings settings;
  return settings;
}

std::string UserFile(const std::string& name) {
  return FindNoCase(AppSettings().UserDirPrefix, name);
}

}  // namespace vxq

/*
 * Stores the two DJL directories in the settings file and in the running settings, which take them
 * even when writing fails.
 */
#include "exchange/djl_settings.h"

#include "config/profile.h"
#include "config/settings.h"
#include "core/state.h"

namespace vxq {

bool SaveDjlDirectories(const std::string& djldir, const std::string& djlspool) {
  const std::string& file = AppState().SettingsPath;
  bool ok = WritePrivateProfileString("Option", "djldir", djldir, file);
  // The call stands before `&& ok`, so the second key is tried even after a failure.
  ok = WritePrivateProfileString("Option", "djlspool", djlspool, file) && ok;
  AppSettings().djldir = djldir;
  AppSettings().djlspool = djlspool;
  return ok;
}

}  // namespace vxq

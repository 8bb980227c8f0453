/*
 * Each key is its own read and rewrite of the settings file, so a failure part way leaves the keys
 * before it stored.
 */
#include "config/settings_write.h"

#include <cerrno>
#include <cstring>

#include "config/profile.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"

namespace vxq {

bool WriteSettingKeys(const std::string& section, const std::vector<SettingKey>& keys) {
  const std::string& file = AppState().SettingsPath;
  bool ok = true;
  int reason = 0;
  for (const SettingKey& k : keys) {
    errno = 0;
    if (WritePrivateProfileString(section, k.key, k.value, file)) continue;
    // Only the first failure's errno is kept. A key or value refused before any file access leaves
    // it 0, and the message then gives no reason.
    if (ok) reason = errno;
    ok = false;
  }
  if (!ok) {
    std::string text = Bilingual("設定ファイルに書き込めませんでした: ",
                                 "The settings file could not be written: ") +
                       FromLocale(file);
    if (reason != 0) text += " (" + FromLocale(std::strerror(reason)) + ")";
    Ui().MessageBox(text, BoxIcon::Exclamation, kBoxTitle);
  }
  return ok;
}

}  // namespace vxq

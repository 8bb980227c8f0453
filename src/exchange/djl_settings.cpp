/*
 * Writes both directories in one call and changes the settings in memory only once that succeeded,
 * so the two agree.
 */
#include "exchange/djl_settings.h"

#include "config/setting_values.h"
#include "core/settings_record.h"

namespace vxq {

WriteResult SaveDjlDirectories(const std::string& djldir, const std::string& djlspool) {
  WriteResult written = WriteSettings({{Key::djldir, djldir}, {Key::djlspool, djlspool}});
  if (!written) return written;
  AppSettings().djldir = djldir;
  AppSettings().djlspool = djlspool;
  return written;
}

}  // namespace vxq

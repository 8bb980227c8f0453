// The DJL directory dialog's OK: the two directories written and taken into the settings.
#pragma once

#include <string>

namespace vxq {

// Directories keep their letter case. False when the settings file could not be written.
bool SaveDjlDirectories(const std::string& djldir, const std::string& djlspool);

}  // namespace vxq

// The DJL directory dialog's OK: the two directories written and taken into the settings.
#pragma once

#include <string>

#include "core/write_result.h"

namespace vxq {

// Directories keep their letter case. Nothing changes when the settings file cannot be written.
[[nodiscard]] WriteResult SaveDjlDirectories(const std::string& djldir, const std::string& djlspool);

}  // namespace vxq

// Where the HTML manual stands: installed beside the program, or in the source tree when the
// program runs from its build folder.
#pragma once

#include <string>

namespace vxq {

// The manual's first page in the interface's language ("ja" or "en" folder), or "" when no
// manual is installed.
std::string ManualIndexPath(bool english);

}  // namespace vxq

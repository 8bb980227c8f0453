// Whole-field wildcard match: "*" any run, "?" any one character, "#" one digit, "[list]"
// and "[!list]" with ranges; other characters compare exactly.
#pragma once

#include <string_view>

namespace vxq {

bool WildMatch(std::string_view text, std::string_view pattern);

}  // namespace vxq

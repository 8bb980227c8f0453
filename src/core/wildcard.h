// Whole-field wildcard match: "*" any run, "?" any one character, "#" one digit, "[list]"
// and "[!list]" with ranges; other characters compare exactly. Characters are CP932 characters
// (a double-byte character is one); an unclosed "[" stands for itself.
#pragma once

#include <string_view>

namespace vxq {

bool WildMatch(std::string_view text, std::string_view pattern);

}  // namespace vxq

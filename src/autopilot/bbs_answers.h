// What BBSs answer when they refuse a command, kept in one table so that another BBS's words
// are added in one place.
#pragma once

#include <string>

namespace vxq {

// Whether a received line is a BBS's refusal of the command just sent. FBB 7.0.11 answers
// "L 1 21" with "*** Error : [L] is not a valid command." and other faults with "*** Error".
bool IsBbsError(const std::string& line);

}  // namespace vxq

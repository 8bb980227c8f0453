#include "autopilot/bbs_answers.h"

namespace vxq {

namespace {

constexpr const char* kErrorPatterns[] = {
    "*** Error",               // FBB: "*** Error : Message #999 does not exist."
    "is not a valid command",  // FBB: "*** Error : [L] is not a valid command."
};

}  // namespace

bool IsBbsError(const std::string& line) {
  for (const char* pattern : kErrorPatterns)
    if (line.find(pattern) != std::string::npos) return true;
  return false;
}

}  // namespace vxq

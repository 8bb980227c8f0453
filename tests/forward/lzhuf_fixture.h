// The texts FBB 7.0.11 forwarded to us and its B1 forms of them, recorded from its
// forwarding (tests/data/lzhuf: NAME.txt the text, NAME.b1 what FBB sent).
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace vxq::test {

inline std::string LzhufFixture(const std::string& name) {
  std::ifstream in(std::string(VXQ_TEST_DATA) + "/lzhuf/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vxq::test

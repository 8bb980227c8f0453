// The wildcard match on any text and pattern: no crash, no read out of range, and it ends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte says where the pattern ends and the text begins.
  if (size == 0) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = data[0] % (all.size() + 1);
  const std::string_view pattern = all.substr(0, cut);
  const std::string_view text = all.substr(cut);
  const bool m = vxq::WildMatch(text, pattern);
  // A lone "*" covers everything, and a text always matches itself when it has no element.
  if (!vxq::WildMatch(text, "*")) __builtin_trap();
  if (text.find_first_of("*?#[") == std::string_view::npos && !vxq::WildMatch(text, text))
    __builtin_trap();
  (void)m;
  return 0;
}

// Japanese code detection and conversion on any bytes: no crash and no read out of range;
// text without escapes, SO and high bytes comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/nkf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string out = vxq::NkfToSjis(in);
  if (vxq::DetectJapaneseCode(in) == vxq::JapaneseCode::Ascii && out != in) __builtin_trap();
  return 0;
}

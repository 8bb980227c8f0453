// The HTML part of a received message rendered as text: any bytes, no crash, no read out of
// range, and a text without an HTML part comes back as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/html_render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = vxq::HtmlRender(text);
  if (!vxq::MsgHasHtml() && shown != text) __builtin_trap();
  return 0;
}

// The header utilities fed a received subject or date: ReplySubject gives one reply prefix
// and never grows a subject by more than it, DayCount gives -1 or a day number from 1 January 1990,
// LeadByteFix only ever removes bytes, and the monitor takes any text within its bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/monitor.h"
#include "core/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string reply = ReplySubject(text);
  if (reply.rfind("RE:", 0) != 0 || reply.size() > text.size() + 3) __builtin_trap();
  const int day = DayCount(text);
  if (day < -1 || day > 366 * 100) __builtin_trap();
  const std::string fixed = LeadByteFix(text);
  if (fixed.size() > text.size()) __builtin_trap();
  PrtInfo(text);
  if (Monitor().Text().size() >= 30000 && Monitor().Text().size() > 2 * text.size() + 1)
    __builtin_trap();
  return 0;
}

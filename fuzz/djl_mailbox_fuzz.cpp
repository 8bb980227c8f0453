// The DJL mailbox index is another program's file: any bytes as "MAIL.MB" and "DJL.MB" give
// whole entries whose fields carry no TAB, CR or LF, and never a read out of range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/djl_mailbox.h"

namespace {

bool Clean(const std::string& field) {
  return field.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vxq::DjlListing listing = vxq::ReadDjlIndex(bytes);
  for (const vxq::MessageEntry& e : listing.entries) {
    if (e.Number.empty() || e.Number == "0") __builtin_trap();
    for (const std::string* f : {&e.To, &e.AtBbs, &e.From, &e.Bid, &e.Title, &e.Date, &e.Time})
      if (!Clean(*f)) __builtin_trap();
  }
  if (auto record = vxq::ParseDjlRecord(bytes)) (void)vxq::DjlEntry(*record);
  (void)vxq::DjlSubdirectoryFlag(bytes);
  return 0;
}

// "SERVER.VXQ" as a user or another program left it: any bytes parse, and the complete
// entries written back parse to the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/archive_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ArchiveEntry> complete;
  for (const ArchiveEntry& e : ParseArchiveTable(text))
    if (e.Complete()) complete.push_back(e);
  if (ParseArchiveTable(FormatArchiveTable(complete)) != complete) __builtin_trap();
  return 0;
}

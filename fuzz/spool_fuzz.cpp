// A spool file another program dropped: any bytes are taken over or kept, never half; what
// reaches the store has index fields without TAB, CR, LF or NUL.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "exchange/spool.h"
#include "fuzz_world.h"
#include "store/message_table.h"

namespace {

bool Clean(const std::string& field) {
  return field.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  fuzz::World& w = fuzz::TheWorld();
  AppState().IndexLoaded = true;
  Table().Clear();
  const std::string path = w.dir + "/spool.txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const bool whole = ProcessSpoolFile(path);
  if (whole && std::filesystem::exists(path)) __builtin_trap();
  for (int i = 0; i < Table().Count(); ++i) {
    const MessageEntry& e = Table()[i];
    for (const std::string* f : {&e.Number, &e.Status, &e.To, &e.AtBbs, &e.From, &e.Bid})
      if (!Clean(*f)) __builtin_trap();
  }
  // A fresh store for the next input: only the settings file stays.
  for (const auto& entry : std::filesystem::directory_iterator(w.dir))
    if (entry.path().filename() != "VXQNEWS.INI") std::filesystem::remove_all(entry.path());
  return 0;
}

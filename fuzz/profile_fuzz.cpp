// Any bytes as a settings file: reads never fail, and a write changes the key written and no
// other key's value (the keys are all different, whatever their case).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/profile.h"

namespace {

const std::vector<std::pair<std::string, std::string>>& Keys() {
  static const std::vector<std::pair<std::string, std::string>> keys = {
      {"Config", "MyCall"}, {"Config", "Mode"}, {"config", "x"},  {"Window", "WindowState"},
      {"a", "a"},           {"a", "b"},         {"Mail", "Next"},
  };
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/profile_fuzz." + std::to_string(::getpid()) + ".ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::vector<std::optional<std::string>> before;
  for (const auto& [section, key] : Keys())
    before.push_back(vxq::ProfileSnapshot(path).Find(section, key));

  const size_t target = size % Keys().size();
  const auto& [section, key] = Keys()[target];
  if (!vxq::WritePrivateProfileString(section, key, "V a l", path)) std::abort();

  const vxq::ProfileSnapshot after(path);
  for (size_t i = 0; i < Keys().size(); ++i) {
    std::optional<std::string> now = after.Find(Keys()[i].first, Keys()[i].second);
    if (i == target ? now != "V a l" : now != before[i]) std::abort();
  }
  return 0;
}

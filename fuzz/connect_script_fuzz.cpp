// "CONNECT.VXQ" in any state: every step read has text without an LF, and a script written
// from those steps reads back as the same steps.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "autopilot/connect_script.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ConnectScript script = ParseConnectScript(bytes);
  for (const ConnectStep& s : script.steps)
    if (s.text.empty() || s.text.find('\n') != std::string::npos) __builtin_trap();
  // Only what the settings dialog can hold goes back: eight steps, kind lines without ends.
  if (script.steps.size() > 8) script.steps.resize(8);
  for (ConnectStep& s : script.steps) s.kind = s.Receives() ? "R" : "S";
  const std::string path = fuzz::TheWorld().dir + "/CONNECT.VXQ";
  if (!WriteConnectScript(path, script.steps)) __builtin_trap();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream back;
  back << in.rdbuf();
  const ConnectScript again = ParseConnectScript(back.str());
  if (again.steps.size() != script.steps.size()) __builtin_trap();
  for (size_t i = 0; i < again.steps.size(); ++i)
    if (again.steps[i].kind != script.steps[i].kind || again.steps[i].text != script.steps[i].text)
      __builtin_trap();
  return 0;
}

// A list line as the radio delivers it, cut with any columns and judged by download rules:
// the fields are pieces of the line that hold no blank (To no "@", the title no CR), and the
// cut and the rules never read out of range. Input: four column bytes, the rules, a NUL, the
// line.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "autopilot/list_columns.h"
#include "autopilot/list_receive.h"
#include "autopilot/download_rules.h"
#include "fuzz_world.h"

namespace {

bool PieceOf(std::string_view field, std::string_view line, std::string_view banned) {
  if (field.empty()) return true;
  if (field.find_first_of(banned) != std::string_view::npos) return false;
  return field.data() >= line.data() && field.data() + field.size() <= line.data() + line.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  fuzz::World& w = fuzz::TheWorld();
  if (size < 4) return 0;
  ListColumns c{data[0] % 90, data[1] % 90, data[2] % 90, data[3] % 90};
  const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const size_t nul = rest.find('\0');
  const std::string rules = nul == std::string::npos ? "" : rest.substr(0, nul);
  const std::string line = nul == std::string::npos ? rest : rest.substr(nul + 1);

  const ListFields f = CutListLine(line, c);
  if (!PieceOf(f.to, line, " @\r") || !PieceOf(f.atBbs, line, " ") || !PieceOf(f.from, line, " ") ||
      !PieceOf(f.title, line, "\r"))
    __builtin_trap();

  Columns() = c;
  MessageEntry e;
  if (AutoListCut(line, e) && e.Status != "PF" && e.Status != "AF") __builtin_trap();
  std::ofstream(w.dir + "/DOWNLOAD.VXQ", std::ios::binary | std::ios::trunc) << rules;
  (void)IsDownloadWanted(line);
  return 0;
}

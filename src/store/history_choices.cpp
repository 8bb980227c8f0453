/*
 * Puts "*" ahead of the lines read from a history file, keeping their order and any duplicates.
 */
#include "store/history_choices.h"

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "store/line_file.h"
#include "store/store_text.h"

namespace vxq {

std::vector<std::string> HistoryChoices(const std::string& name, const std::string& seed) {
  Trace("HistoryChoices");
  const std::string path = UserFile(name);
  std::string bytes;
  // A second read follows a successful creation, so a seed already shows in this call's list.
  if (!ReadFile(path, bytes)) {
    if (seed.empty() ? CreateEmptyFile(path) : AppendWholeLine(path, seed) == 0)
      ReadFile(path, bytes);
  }
  std::vector<std::string> out{"*"};
  for (std::string& line : SplitLines(bytes))
    if (!line.empty()) out.push_back(std::move(line));
  return out;
}

}  // namespace vxq

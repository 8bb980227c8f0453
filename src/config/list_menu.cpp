#include "config/list_menu.h"

#include <string_view>

#include "core/log.h"
#include "core/paths.h"

namespace vxq {

namespace {

// The comma-separated fields of one line; blanks around an unquoted field are dropped.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (true) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      field = line.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
      i = std::min(line.find(',', i), line.size());
    } else {
      const size_t comma = std::min(line.find(',', i), line.size());
      field = line.substr(i, comma - i);
      while (!field.empty() && field.back() == ' ') field.pop_back();
      i = comma;
    }
    out.push_back(std::move(field));
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return out;
}

}  // namespace

std::vector<ListMenuEntry>& ListMenu() {
  static std::vector<ListMenuEntry> table;
  return table;
}

bool LoadListMenu(const std::string& path) {
  Trace("ListMenuLoad");
  std::vector<ListMenuEntry>& table = ListMenu();
  table.clear();
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  std::string_view rest(bytes);
  while (!rest.empty() && static_cast<int>(table.size()) < kListMenuMax) {
    const size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty()) continue;  // the LF of a CR LF, or a blank line
    std::vector<std::string> f = Fields(line);
    f.resize(4);
    table.push_back({f[0], f[1], f[2], f[3]});
  }
  return true;
}

const ListMenuEntry* FindListMenu(const std::string& label) {
  for (const ListMenuEntry& e : ListMenu()) {
    if (e.label.empty()) break;
    if (e.label == label) return &e;
  }
  return nullptr;
}

}  // namespace vxq

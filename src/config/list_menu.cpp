/*
 * Keeps the user's list entries in one table in memory, reads and writes them as comma-separated
 * lines, and checks edits before they touch the table. Loading and editing work on memory alone,
 * so an edit reaches the file only when SaveListMenu runs. Counting, searching, editing and
 * formatting all stop at the first empty label, so an entry behind one stays in the table but is
 * neither found nor saved.
 */
#include "config/list_menu.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/log.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"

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
      // A quote with no partner takes the rest of the line, commas included.
      field = line.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
      // Whatever stands between the closing quote and the next comma is dropped.
      i = std::min(line.find(',', i), line.size());
    } else {
      const size_t comma = std::min(line.find(',', i), line.size());
      field = line.substr(i, comma - i);
      while (!field.empty() && field.back() == ' ') field.pop_back();
      i = comma;
    }
    out.push_back(std::move(field));
    // The end is tested before the comma is stepped over, so a line ending in a comma still gives
    // one last empty field.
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
    // Guarantees f[0] to f[3] for the next line; fields past the fourth are discarded.
    f.resize(4);
    table.push_back({f[0], f[1], f[2], f[3]});
  }
  return true;
}

int ListMenuCount() {
  const std::vector<ListMenuEntry>& table = ListMenu();
  int n = 0;
  while (n < static_cast<int>(table.size()) && !table[n].label.empty()) ++n;
  return n;
}

namespace {

// Writes `out` only when all four fields are filled, so callers pass a scratch entry and a refused
// edit leaves the table as it was.
ListMenuEdit Checked(const ListMenuEntry& e, ListMenuEntry& out) {
  if (e.label.empty() || e.to.empty() || e.atBbs.empty() || e.call.empty())
    return ListMenuEdit::Incomplete;
  out = {e.label, SjisUpper(e.to), SjisUpper(e.atBbs), SjisUpper(e.call)};
  return ListMenuEdit::Done;
}

// JA1*,JA2* goes out as "JA1*,JA2*", which Fields() reads back as one field.
std::string FileField(const std::string& field) {
  return field.find(',') == std::string::npos || field.find('"') != std::string::npos
             ? field
             : "\"" + field + "\"";
}

}  // namespace

ListMenuEdit ListMenuAdd(const ListMenuEntry& entry) {
  ListMenuEntry e;
  if (ListMenuEdit r = Checked(entry, e); r != ListMenuEdit::Done) return r;
  std::vector<ListMenuEntry>& table = ListMenu();
  // This is the slot of the first empty label, or one past the end when there is none; the limit
  // below counts entries in use, not table slots.
  const int place = ListMenuCount();
  if (place >= kListMenuMax) return ListMenuEdit::Full;
  if (place < static_cast<int>(table.size()))
    table[place] = std::move(e);
  else
    table.push_back(std::move(e));
  return ListMenuEdit::Done;
}

ListMenuEdit ListMenuChange(int index, const ListMenuEntry& entry) {
  if (index < 0 || index >= ListMenuCount()) return ListMenuEdit::NoEntry;
  ListMenuEntry e;
  if (ListMenuEdit r = Checked(entry, e); r != ListMenuEdit::Done) return r;
  ListMenu()[index] = std::move(e);
  return ListMenuEdit::Done;
}

ListMenuEdit ListMenuDelete(int index) {
  if (index < 0 || index >= ListMenuCount()) return ListMenuEdit::NoEntry;
  ListMenu().erase(ListMenu().begin() + index);
  return ListMenuEdit::Done;
}

std::string ListMenuRefusal(ListMenuEdit result) {
  switch (result) {
    case ListMenuEdit::Incomplete:
      return Bilingual("すべての項目を入力して下さい", "Fill in every field.");
    case ListMenuEdit::Full:
      return Bilingual("これ以上追加できません", "No more entries can be added.");
    // NoEntry has no text either, so an empty result does not prove that the edit was done.
    default:
      return "";
  }
}

std::string FormatListMenu() {
  std::string text;
  for (int i = 0; i < ListMenuCount(); ++i) {
    const ListMenuEntry& e = ListMenu()[i];
    text += FileField(e.label) + "," + FileField(e.to) + "," + FileField(e.atBbs) + "," +
            FileField(e.call) + "\r\n";
  }
  return text;
}

WriteResult SaveListMenu(const std::string& path) {
  Trace("frmMenuSet_cmdOK");
  return WriteOrRemoveFile(path, ListMenuCount() > 0 ? FormatListMenu() : "");
}

// Labels must match byte for byte. The pointer goes into the table's own storage, so use it before
// the next load, add or delete.
const ListMenuEntry* FindListMenu(const std::string& label) {
  for (const ListMenuEntry& e : ListMenu()) {
    if (e.label.empty()) break;
    if (e.label == label) return &e;
  }
  return nullptr;
}

}  // namespace vxq

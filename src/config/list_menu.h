// The list menu: the user's own entries of the main window's list selector, each a label and
// three patterns (To, @BBS, sender). Kept in "LISTMENU.TXT", one entry a line, the four fields
// joined by commas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/write_result.h"

namespace vxq {

inline constexpr const char* kListMenuFile = "LISTMENU.TXT";
inline constexpr int kListMenuMax = 100;

struct ListMenuEntry {
  std::string label;
  std::string to;
  std::string atBbs;
  std::string call;
};

// The table for the whole run, in file order; an entry with an empty label ends it.
std::vector<ListMenuEntry>& ListMenu();

// Fills the table from the file: each line one entry (a field may stand in double quotes, so
// that it can hold a comma); missing fields are empty; at most 100 entries. A short line never
// borrows fields from the next one. False, with the table empty, when the file cannot be read.
bool LoadListMenu(const std::string& path);

// The entries in use: those before the first empty label.
int ListMenuCount();

enum class ListMenuEdit { Done, Incomplete, Full, NoEntry };
// The settings dialog's edits of the table; the label stays as typed, the patterns go to
// upper case, and every field must be filled. Add takes the first free place.
ListMenuEdit ListMenuAdd(const ListMenuEntry& entry);
ListMenuEdit ListMenuChange(int index, const ListMenuEntry& entry);
// Removes an entry; the ones after it move up.
ListMenuEdit ListMenuDelete(int index);
// The refusal text of an edit ("" for Done).
std::string ListMenuRefusal(ListMenuEdit result);

// The file text of the entries in use: the four fields joined by commas. A field holding a
// comma stands in double quotes, as the loader reads it.
std::string FormatListMenu();
// "LISTMENU.TXT" written whole and put in place, or removed when the table is empty; on
// failure the old file is left as it was and the result says why.
[[nodiscard]] WriteResult SaveListMenu(const std::string& path);

// The first entry with this label, searching up to the first empty label; null when none.
const ListMenuEntry* FindListMenu(const std::string& label);

}  // namespace vxq

#include "store/index_file.h"

#include <array>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "store/line_file.h"
#include "store/store_text.h"

namespace vxq {

std::string IndexPath() { return FindNoCase(AppSettings().MsgDir, kIndexFileName); }
std::string IndexBackupPath() { return FindNoCase(AppSettings().MsgDir, kIndexBackupName); }

std::string IndexLine(const MessageEntry& e) {
  // Fields changed in place by other parts of the program are cleaned here too, so no line
  // of the index is ever split by a CR, LF or stray TAB.
  std::string line = CleanField(e.Number);
  line += "\tTXT\tNON";
  for (const std::string* f :
       {&e.Status, &e.Size, &e.To, &e.AtBbs, &e.From, &e.Date, &e.Time, &e.Bid}) {
    line += '\t';
    line += CleanField(*f);
  }
  line += '\t';
  line += CleanField(e.Title, true);
  return line;
}

int IndexAppend(const std::string& line) { return AppendWholeLine(IndexPath(), line); }

void MessageCut(const std::string& line, MessageEntry& entry) {
  Trace("MessageCut");
  // Column order of the index line; the title comes last and keeps any TAB of its own.
  const std::array<std::string*, 12> fields = {
      &entry.Number, &entry.Kind, &entry.Mode, &entry.Status, &entry.Size, &entry.To,
      &entry.AtBbs,  &entry.From, &entry.Date, &entry.Time,   &entry.Bid,  &entry.Title};
  size_t start = 0;
  size_t i = 0;
  for (; i < fields.size(); ++i) {
    if (start > line.size()) break;  // a short line: the remaining fields stay empty
    const size_t tab = i + 1 < fields.size() ? line.find('\t', start) : std::string::npos;
    const size_t end = tab == std::string::npos ? line.size() : tab;
    fields[i]->assign(line, start, end - start);
    start = tab == std::string::npos ? line.size() + 1 : tab + 1;
  }
  for (; i < fields.size(); ++i) fields[i]->clear();
}

}  // namespace vxq

#include "store/index_file.h"

#include "config/settings.h"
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

}  // namespace vxq

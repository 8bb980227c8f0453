#include "store/index_file.h"

#include "config/settings.h"
#include "core/paths.h"
#include "store/line_file.h"

namespace vxq {

std::string IndexPath() { return FindNoCase(S().MsgDir, kIndexFileName); }
std::string IndexBackupPath() { return FindNoCase(S().MsgDir, kIndexBackupName); }

std::string IndexLine(const MessageEntry& e) {
  std::string line;
  line.reserve(e.Number.size() + e.Status.size() + e.Size.size() + e.To.size() + e.AtBbs.size() +
               e.From.size() + e.Date.size() + e.Time.size() + e.Bid.size() + e.Title.size() + 20);
  line += e.Number;
  line += "\tTXT\tNON";
  for (const std::string* f :
       {&e.Status, &e.Size, &e.To, &e.AtBbs, &e.From, &e.Date, &e.Time, &e.Bid, &e.Title}) {
    line += '\t';
    line += *f;
  }
  return line;
}

int IndexAppend(const std::string& line) { return AppendWholeLine(IndexPath(), line); }

}  // namespace vxq

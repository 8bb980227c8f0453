#include "store/index_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "store/age_delete.h"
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

int IndexReplace(long oldNumber, const std::string& line) {
  const std::string path = IndexPath();
  std::string data;
  errno = 0;
  if (!ReadFile(path, data)) return errno ? errno : EIO;
  std::string out;
  out.reserve(data.size() + line.size() + 4);
  bool marked = false;
  size_t start = 0;
  while (start < data.size()) {
    // Lines end as the load reads them: CR LF, CR or LF.
    const size_t textEnd = std::min(data.find_first_of("\r\n", start), data.size());
    size_t end = textEnd;
    if (end < data.size()) end += data.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    const std::string_view whole(data.data() + start, end - start);
    const std::string_view text = whole.substr(0, textEnd - start);
    const std::string_view number = text.substr(0, text.find('\t'));
    if (!marked && ValidMessageNumber(number) && NumberValue(number) == oldNumber) {
      MessageEntry old;
      MessageCut(std::string(text), old);
      MarkDeleted(old);
      out += IndexLine(old) + "\r\n";
      marked = true;
    } else {
      out += whole;
    }
    start = end;
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  out += line + "\r\n";
  errno = 0;
  return WriteFileAtomic(path, out) ? 0 : (errno ? errno : EIO);
}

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

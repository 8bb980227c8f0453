/*
 * Turns the stored list file into the lines offered for reading and keeps the reader's choice.
 * LoadReadNextLists fills both the offer and the earlier choices from disk, AddReadNext changes
 * only the vector in memory, and the choice reaches the disk when SaveReadNext writes that whole
 * vector.
 */
#include "autopilot/read_next.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "autopilot/list_receive.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "store/store_text.h"

namespace vxq {

namespace {

bool RemoveUserFile(const char* name) {
  std::error_code ec;
  std::filesystem::remove(UserFile(name), ec);
  return !ec;
}

}  // namespace

std::vector<std::string> UnreadLines(const std::vector<std::string>& listLines) {
  std::vector<std::string> out;
  // Only the line taken just before is compared: file lines A, B, B, A come out as A, B, A, so a
  // repeat further away stays.
  for (auto it = listLines.rbegin(); it != listLines.rend(); ++it)
    if (out.empty() || out.back() != *it) out.push_back(*it);
  return out;
}

ReadNextLists LoadReadNextLists() {
  Trace("frmListNext_Load");
  ReadNextLists lists;
  std::string text;
  if (ReadFile(UserFile(kListFile), text)) {
    lists.listFound = true;
    lists.listLines = SplitLines(text);
    lists.unread = UnreadLines(lists.listLines);
  }
  if (ReadFile(UserFile(kReadNextFile), text)) lists.readNext = SplitLines(text);
  return lists;
}

bool AddReadNext(std::vector<std::string>& readNext, const std::string& line) {
  if (std::find(readNext.begin(), readNext.end(), line) != readNext.end()) return false;
  readNext.push_back(line);
  return true;
}

WriteResult SaveReadNext(const std::vector<std::string>& readNext) {
  Trace("frmListNext_cmdOK");
  std::string text;
  for (const std::string& line : readNext) text += line + "\r\n";
  return WriteOrRemoveFile(UserFile(kReadNextFile), text);
}

bool DeleteUnreadFile() { return RemoveUserFile(kListFile); }

}  // namespace vxq

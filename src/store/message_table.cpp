/*
 * Holds the program's one message table and looks things up by message number: its slot, its file,
 * and the numbers that kept lines still use.
 */
#include "store/message_table.h"

#include "config/settings.h"
#include "core/paths.h"
#include "store/djl_hooks.h"
#include "store/store_text.h"

namespace vxq {

MessageTable& Table() {
  static MessageTable table;
  return table;
}

std::vector<long> KeptNumbers(const MessageTable& table) {
  std::vector<long> numbers;
  for (const std::string& line : SplitLines(table.KeptLines())) {
    const std::string number = line.substr(0, line.find('\t'));
    // The kept text can also hold lines with no valid number; they are passed over here.
    if (ValidMessageNumber(number)) numbers.push_back(NumberValue(number));
  }
  return numbers;
}

int EntryLookup(long number) {
  const MessageTable& t = Table();
  for (int i = 0; i < t.Count(); ++i) {
    const MessageEntry& e = t[i];
    if (!e.Blank() && NumberValue(e.Number) == number) return i;
  }
  return -1;
}

std::string MessageFilePath(const std::string& number) {
  // The hook is asked before the number check, so it gets the text as given.
  if (DjlMode() && DjlHooks().messagePath) return DjlHooks().messagePath(number);
  // Anything else ("../VXQNEWS.INI", "FILE.IDX") would name a file that is no message.
  if (!ValidMessageNumber(number)) return "";
  return FindNoCase(AppSettings().MsgDir, number);
}

}  // namespace vxq

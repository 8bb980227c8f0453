// The message list: one fixed-column line per entry, newest first, filtered by a status key
// and three wildcard patterns.
#pragma once

#include <string>
#include <vector>

#include "store/message_entry.h"

namespace vxq {

inline constexpr int kListMaxLines = 399;

// Number (five digits), Status, Size, To "@" AtBbs, From, "yy/mm/dd", "hh:mm", Title.
std::string ListLine(const MessageEntry& entry);
// The column header above the list, in the current language.
std::string ListHeader();

// The status test of a filter key: "!K" passes every entry whose third code character is not
// "K"; "K" and "H" pass only entries whose third character is that letter.
bool StatusPasses(const std::string& status, const std::string& key);
// To, @BBS (an empty @BBS passes any pattern) and sender matched with the wildcard match.
bool PatternPasses(const MessageEntry& entry, const std::string& toPattern,
                   const std::string& atBbsPattern, const std::string& fromPattern);

struct ListRow {
  int index;         // the entry's table index
  std::string line;  // its list line
};

// The rows of the list from the message table, newest first, at most 399. The patterns are
// taken in upper case, as the filter boxes give them.
std::vector<ListRow> BuildList(const std::string& key, const std::string& toPattern,
                               const std::string& atBbsPattern, const std::string& fromPattern);

// The message number of a list line: the value of its first five characters.
long ListLineNumber(const std::string& line);

}  // namespace vxq

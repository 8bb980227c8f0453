#include "forward/cmd_ana.h"

#include <vector>

#include "core/log.h"
#include "core/text_utils.h"

namespace vxq {

namespace {

// The word after the first word equal to `marker`, or "" when there is none.
std::string AfterMarker(const std::vector<std::string>& words, const char* marker) {
  for (size_t i = 2; i < words.size(); ++i)
    if (words[i] == marker) return i + 1 < words.size() ? words[i + 1] : std::string();
  return {};
}

}  // namespace

int CmdAna(const std::string& line, MessageEntry& record) {
  Trace("CmdAna");
  std::vector<std::string> words;
  size_t pos = 0;
  while ((pos = line.find_first_not_of(' ', pos)) != std::string::npos) {
    const size_t end = line.find(' ', pos);
    if (static_cast<int>(words.size()) == kCmdAnaMaxWords) return -1;
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }

  // The second character of the first word: the type ("SB" gives B). A double-byte
  // character stays whole.
  std::string type;
  if (!words.empty() && words[0].size() >= 2) {
    const bool wide = IsKanjiLead(static_cast<unsigned char>(words[0][1])) && words[0].size() >= 3;
    type = words[0].substr(1, wide ? 2 : 1);
  }
  record.Status = SjisUpper(type) + "F";
  record.To = words.size() >= 2 ? SjisUpper(words[1]) : std::string();
  record.AtBbs = SjisUpper(AfterMarker(words, "@"));
  record.From = SjisUpper(AfterMarker(words, "<"));
  record.Bid.clear();
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[i][0] == '$') {
      record.Bid = words[i].substr(1);
      break;
    }
  }
  return 0;
}

}  // namespace vxq

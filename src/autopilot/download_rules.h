// Download rules: which messages of a BBS list the AutoPilot reads. The rules live in
// "DOWNLOAD.VXQ" in the user-file directory, one a line: flag ("@" receive, "!" reject), then
// the To, @BBS, From and Title wildcard patterns, joined by commas.
#pragma once

#include <string>
#include <vector>

namespace vxq {

inline constexpr const char* kDownloadRuleFile = "DOWNLOAD.VXQ";
inline constexpr int kDownloadRulesMatched = 100;  // the matcher reads no more
inline constexpr int kDownloadRulesShown = 127;    // the settings dialog shows no more

struct DownloadRule {
  bool receive = true;  // "@"; any other flag rejects
  std::string to = "*", atBbs = "*", from = "*", title = "*";
};

// The rules of a file's text in file order, at most `limit`. Empty lines and lines with fewer
// than five fields are skipped; a comma inside a pattern splits it (the part after is lost).
std::vector<DownloadRule> ParseDownloadRules(const std::string& text, int limit);
// Reads "DOWNLOAD.VXQ"; false (and no rules) when it does not exist.
bool ReadDownloadRules(std::vector<DownloadRule>& rules, int limit);

// Whether the message of a received list line is to be read: never a line without a message
// number; always mail to `MyCall`; everything when there is no rule file; otherwise when a
// receive rule matches and no reject rule before the end of the search does. Shows the fields
// it judged in the panel when the rules decide.
bool IsDownloadWanted(const std::string& line);

}  // namespace vxq

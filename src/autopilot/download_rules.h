// Download rules: which messages of a BBS list the AutoPilot reads. The rules live in
// "DOWNLOAD.VXQ" in the user-file directory, one a line: flag ("@" receive, "!" reject), then
// the To, @BBS, From and Title wildcard patterns, joined by commas.
#pragma once

#include <string>
#include <vector>

#include "core/write_result.h"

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

// The file text of the rules, one line each, flag first.
std::string FormatDownloadRules(const std::vector<DownloadRule>& rules);
// The settings dialog's OK: the file written whole and put in place, or removed when there is
// no rule; when it cannot be, the old file is left as it was and the result says why.
[[nodiscard]] WriteResult SaveDownloadRules(const std::vector<DownloadRule>& rules);

// The word the rule list shows for the flag, in the interface language.
std::string DownloadRuleWord(bool receive);
// The rule dialog's boxes as stored: To, @BBS and From in upper case, an empty box "*".
DownloadRule NormalisedRule(DownloadRule rule);
// Whether a receive rule with the same four patterns is listed already (a reject rule is
// never a duplicate).
bool IsDuplicateRule(const std::vector<DownloadRule>& rows, const DownloadRule& rule);

// Whether the message of a received list line is to be read: never a line without a message
// number; never one the station sent itself (`MyCall` as sender) unless a receive rule names
// `MyCall` as sender; always mail to `MyCall`; never another message listed over
// `DownloadMaxKB`; everything when there is no rule file; otherwise when a receive rule
// matches and no reject rule before the end of the search does. Shows the fields it judged in
// the panel when the rules decide.
bool IsDownloadWanted(const std::string& line);

}  // namespace vxq

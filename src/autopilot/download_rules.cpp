#include "autopilot/download_rules.h"

#include <filesystem>
#include <system_error>

#include "autopilot/list_columns.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "core/wildcard.h"
#include "store/store_text.h"

namespace vxq {

namespace {

std::vector<std::string> SplitCommas(const std::string& line) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    // Without a further comma the length is huge and substr stops at the line's end. Empty items
    // are kept: "@,,X" gives "@", "" and "X".
    items.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

bool Matches(const DownloadRule& r, std::string_view to, std::string_view at, std::string_view from,
             std::string_view title) {
  return WildMatch(to, r.to) && WildMatch(at, r.atBbs) && WildMatch(from, r.from) &&
         WildMatch(title, r.title);
}

bool NamesOwnCall(const std::vector<DownloadRule>& rules) {
  for (const DownloadRule& r : rules)
    if (r.receive && r.from == AppSettings().MyCall) return true;
  return false;
}

// Messages not addressed to the station are passed over when their listed size is over
// `AutoPilot` `DownloadMaxKB` (0 or absent: no limit), as stations on slow links ask for.
bool OverBulletinLimit(const std::string& line) {
  const long kb = ReadSettingInt(Key::DownloadMaxKB);
  const long size = ListedSize(line, Columns());
  if (kb <= 0 || size <= kb * 1024L) return false;
  LogLine("AutoPilot>" + ToSjis("サイズ制限のため読みません ") +
          std::to_string(LeadingNumber(line, false)) + " " + std::to_string(size));
  return true;
}

}  // namespace

std::vector<DownloadRule> ParseDownloadRules(const std::string& text, int limit) {
  std::vector<DownloadRule> rules;
  for (const std::string& line : SplitLines(text)) {
    // The limit counts rules kept, not lines read, so skipped lines use up none of it.
    if (static_cast<int>(rules.size()) >= limit) break;
    std::vector<std::string> f = SplitCommas(line);
    if (f.size() < 5) continue;
    rules.push_back({f[0] == "@", f[1], f[2], f[3], f[4]});
  }
  return rules;
}

// An existing but empty file gives true with no rules, which is not the same as a missing file:
// IsDownloadWanted then refuses all but mail to MyCall, where a missing file lets every numbered
// message through.
bool ReadDownloadRules(std::vector<DownloadRule>& rules, int limit) {
  rules.clear();
  const std::string path = UserFile(kDownloadRuleFile);
  std::error_code ec;
  std::string text;
  if (!std::filesystem::exists(path, ec) || !ReadFile(path, text)) return false;
  rules = ParseDownloadRules(text, limit);
  return true;
}

std::string FormatDownloadRules(const std::vector<DownloadRule>& rules) {
  std::string text;
  for (const DownloadRule& r : rules)
    text += std::string(r.receive ? "@" : "!") + "," + r.to + "," + r.atBbs + "," + r.from + "," +
            r.title + "\r\n";
  return text;
}

WriteResult SaveDownloadRules(const std::vector<DownloadRule>& rules) {
  Trace("frmDownSet_cmdOK");
  return WriteOrRemoveFile(UserFile(kDownloadRuleFile), FormatDownloadRules(rules));
}

std::string DownloadRuleWord(bool receive) {
  return receive ? Bilingual("する", "Yes") : Bilingual("拒否", "No");
}

DownloadRule NormalisedRule(DownloadRule rule) {
  for (std::string* p : {&rule.to, &rule.atBbs, &rule.from}) *p = SjisUpper(*p);
  for (std::string* p : {&rule.to, &rule.atBbs, &rule.from, &rule.title})
    if (p->empty()) p->assign(1, '*');  // not = "*": GCC 12 warns falsely (-Wrestrict)
  return rule;
}

// Compares the patterns as plain text, so both sides must have been through NormalisedRule: "all"
// and "ALL", or an empty box and "*", would otherwise count as different.
bool IsDuplicateRule(const std::vector<DownloadRule>& rows, const DownloadRule& rule) {
  if (!rule.receive) return false;
  for (const DownloadRule& r : rows)
    if (r.receive && r.to == rule.to && r.atBbs == rule.atBbs && r.from == rule.from &&
        r.title == rule.title)
      return true;
  return false;
}

bool IsDownloadWanted(const std::string& line) {
  Trace("IsDownloadWanted");
  if (LeadingNumber(line, false) == 0) return false;
  // The line's end is no part of the title: a pattern such as "*JST" must match "... JST".
  const std::string_view body = LineBody(line);
  const ListFields fields = CutListLine(body, Columns());
  const std::string_view to = fields.to;
  const std::string_view at = fields.atBbs, from = fields.from, title = fields.title;
  std::vector<DownloadRule> rules;
  const bool ruled = ReadDownloadRules(rules, kDownloadRulesMatched);
  // The station's own uploads come back in the next list; stored again they would be twice in
  // the store. Read only when a receive rule names the own call as sender.
  if (from == AppSettings().MyCall && !NamesOwnCall(rules)) return false;
  if (to == AppSettings().MyCall) return true;
  if (OverBulletinLimit(line)) return false;
  if (!ruled) return true;
  Ui().SetPanelText(Panel::ToField, std::string(to));
  Ui().SetPanelText(Panel::Atbbs, std::string(at));
  Ui().SetPanelText(Panel::Call, std::string(from));
  Ui().SetPanelText(Panel::Title, std::string(title));
  bool wanted = false;
  for (const DownloadRule& r : rules) {
    if (!Matches(r, to, at, from, title)) continue;
    if (!r.receive) return false;
    wanted = true;
  }
  return wanted;
}

}  // namespace vxq

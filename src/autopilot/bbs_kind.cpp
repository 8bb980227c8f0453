#include "autopilot/bbs_kind.h"

#include "autopilot/auto_common.h"
#include "autopilot/list_columns.h"
#include "config/setting_values.h"
#include "core/text_utils.h"
#include "store/bbs_header.h"

namespace vxq {

namespace {

// FBB 7.0.11, as it answers a user on its telnet port:
//   "Here are 4 active messages, 104 is last message and " (at login; not to a partner BBS,
//   which "LL 1" shows the newest message it may list)
//   "From        : JA1DEF" ... "Message #   : 101" ... "Subject     : Quote test", "",
//   "(This message has been read 1   times so far in this BBS).", "", the text, "",
//   "         --- End of message#: 101 from JA1DEF to ALL ---", "",
// then, for a plain user with unread mail, "", "You have 1 new (unread) message(s).", "",
// and the prompt. A wrong password gets "Password error !" and, 4 s later, "Password : " again;
// an unknown call "Unregistered callsign "JA9ZZZ" !"; a user without the M flag
// "Login in read-only mode.".
constexpr std::string_view kFbbRefusals[] = {"Password error", "Unregistered callsign",
                                             "Login in read-only mode"};

const BbsKind kPlain{};
const BbsKind kKinds[] = {
    {"FBB 7", " is last message", "LL 1", kFbbFrom, kFbbNumber, kFbbReadCount, kFbbEndMark,
     kFbbRefusals},
};

const BbsKind* runKind = &kPlain;

// The number that starts `text` (after blanks), or -1.
long NumberAt(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos || text[i] < '0' || text[i] > '9') return -1;
  return LeadingNumber(text.substr(i), false);
}

}  // namespace

const BbsKind& BbsKindOf(const std::string& rbbs) {
  for (const BbsKind& k : kKinds)
    if (rbbs == k.name) return k;
  return kPlain;
}

const BbsKind& RunBbsKind() { return *runKind; }

void LoadRunBbsKind() { runKind = &BbsKindOf(ReadSetting(Key::RBBS)); }

long LastNumberIn(const BbsKind& kind, std::string_view line) {
  if (kind.lastNumberMark.empty()) return 0;
  const size_t mark = line.find(kind.lastNumberMark);
  if (mark == std::string_view::npos) return 0;
  size_t start = mark;
  while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9') --start;
  return start == mark ? 0 : LeadingNumber(line.substr(start, mark - start), false);
}

bool IsEndLine(const BbsKind& kind, std::string_view line, long number) {
  if (!kind.KnowsEnd()) return false;
  const size_t mark = line.find(kind.endMark);
  if (mark == std::string_view::npos) return false;
  const std::string_view rest = line.substr(mark + kind.endMark.size());
  const std::string digits = std::to_string(number);
  return rest.substr(0, digits.size()) == digits && rest.size() > digits.size() &&
         rest[digits.size()] == ' ';
}

long HeaderNumber(const BbsKind& kind, std::string_view line) {
  if (kind.headerNumber.empty() || line.substr(0, kind.headerNumber.size()) != kind.headerNumber)
    return -1;
  return NumberAt(line.substr(kind.headerNumber.size()));
}

bool KindRefusesLogin(const BbsKind& kind, std::string_view line) {
  for (std::string_view refusal : kind.loginRefusals)
    if (line.substr(0, refusal.size()) == refusal) return true;
  return false;
}

}  // namespace vxq

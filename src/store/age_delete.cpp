/*
 * Deletes messages by marking their entries in the message table; no message file is touched here.
 * DeleteOldMessages stores the day count, then calls DeleteByAge with all three patterns open,
 * which walks the table and passes each match to MarkDeleted. Revive undoes a mark by cutting the
 * code back.
 */
#include "store/age_delete.h"

#include <ctime>

#include "config/setting_values.h"
#include "core/log.h"
#include "core/services.h"
#include "core/state.h"
#include "core/text_utils.h"
#include "store/index_load.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

// "B" becomes "B K". In a code such as "B$F" the F is overwritten, so Revive gives "B$" and not
// the old code.
void MarkDeleted(MessageEntry& entry) {
  std::string& code = entry.Status;
  if (code.size() < 2) code.resize(2, ' ');
  if (code.size() == 2) {
    code += 'K';
  } else {
    code[2] = 'K';
  }
}

void Revive(MessageEntry& entry) {
  if (entry.Status.size() > 2) entry.Status.resize(2);
}

namespace {

bool Matches(const std::string& pattern, const std::string& value) {
  return pattern == "*" || pattern == value;
}

}  // namespace

int DeleteByAge(const std::string& toPattern, const std::string& atBbsPattern,
                const std::string& fromPattern, int days) {
  Trace("DeleteByAge");
  EnsureIndexLoaded();
  Ui().SetBusyPointer(true);
  const std::tm tm = LocalTime(Clk());
  char today[8];
  std::strftime(today, sizeof today, "%y%m%d", &tm);
  // With today at day 1000 and days at 30 the limit is 970: a message of day 970 is marked, one of
  // day 971 stays.
  const int limit = DayCount(today) - days;
  int marked = 0;
  for (MessageEntry& e : Table().Entries()) {
    if (e.Blank() || e.Status.find('K') != std::string::npos) continue;
    if (Matches(toPattern, e.To) && Matches(atBbsPattern, e.AtBbs) &&
        Matches(fromPattern, e.From) && limit >= DayCount(e.Date)) {
      MarkDeleted(e);
      ++marked;
    }
  }
  Ui().SetBusyPointer(false);
  return marked;
}

std::optional<int> DayCountInput(std::string_view text) {
  const std::string t = Trim(text);
  // At most six digits, so std::stoi cannot overflow an int.
  if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(t);
}

AgeDeleteResult DeleteOldMessages(int days) {
  Trace("frmTimeKill_cmdOK");
  if (days == 0) return {};
  // The count first: when it cannot be kept, nothing is deleted.
  AgeDeleteResult result{WriteSetting(Key::DeleteDay, std::to_string(days))};
  if (!result.written) return result;
  result.marked = DeleteByAge("*", "*", "*", days);
  if (result.marked > 0) AppState().StoreChanged = true;
  return result;
}

}  // namespace vxq

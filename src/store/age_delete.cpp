#include "store/age_delete.h"

#include <ctime>

#include "core/log.h"
#include "core/services.h"
#include "core/text_utils.h"
#include "store/index_load.h"
#include "store/message_table.h"

namespace vxq {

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

}  // namespace vxq

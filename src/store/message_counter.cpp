#include "store/message_counter.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "config/setting_values.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/state.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

long Following(long number) { return number >= kMaxMessageNumber ? 1 : number + 1; }

}  // namespace

long NextMessageNumber() {
  long n = ReadSettingInt(Key::NextNumber);
  if (n < 1 || n > kMaxMessageNumber) n = 1;
  // One pass over the table, however far the counter has to move.
  std::vector<bool> used(kMaxMessageNumber + 1);
  for (const MessageEntry& e : Table().Entries()) {
    const long v = NumberValue(e.Number);
    if (!e.Blank() && v >= 1 && v <= kMaxMessageNumber) used[static_cast<size_t>(v)] = true;
  }
  for (const long v : KeptNumbers(Table()))
    if (v >= 1 && v <= kMaxMessageNumber) used[static_cast<size_t>(v)] = true;
  for (long tries = 0; tries < kMaxMessageNumber; ++tries, n = Following(n)) {
    std::error_code ec;
    // A message file's name is its digits only, so letter case does not matter here.
    if (!used[static_cast<size_t>(n)] &&
        !fs::exists(PathJoin(AppSettings().MsgDir, std::to_string(n)), ec))
      return n;
  }
  return -1;
}

void AdvanceMessageCounter(long number) {
  LogUnwritten("AdvanceMessageCounter",
               WriteSetting(Key::NextNumber, std::to_string(Following(number))));
}

}  // namespace vxq

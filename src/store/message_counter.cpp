#include "store/message_counter.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>

#include "config/profile.h"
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
  long n = GetPrivateProfileInt("Mail", "NextNumber", -1, G().SettingsPath);
  if (n < 1 || n > kMaxMessageNumber) n = 1;
  std::unordered_set<long> used;
  for (const MessageEntry& e : Table().Entries())
    if (!e.Blank()) used.insert(NumberValue(e.Number));
  for (long tries = 0; tries < kMaxMessageNumber; ++tries, n = Following(n)) {
    std::error_code ec;
    // A message file's name is its digits only, so letter case does not matter here.
    if (!used.count(n) && !fs::exists(PathJoin(S().MsgDir, std::to_string(n)), ec)) return n;
  }
  return -1;
}

void AdvanceMessageCounter(long number) {
  WritePrivateProfileString("Mail", "NextNumber", std::to_string(Following(number)),
                            G().SettingsPath);
}

}  // namespace vxq

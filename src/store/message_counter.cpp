#include "store/message_counter.h"

#include <algorithm>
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

// The counter as stored; absent or out of range counts as 1.
long StoredCounter() {
  const long n = ReadSettingInt(Key::NextNumber);
  return n < 1 || n > kMaxMessageNumber ? 1 : n;
}

// Whether the table holds every number from `from` to `to`.
bool AllInTable(long from, long to) {
  std::vector<bool> held(static_cast<size_t>(to - from + 1));
  for (const MessageEntry& e : Table().Entries()) {
    const long v = NumberValue(e.Number);
    if (!e.Blank() && v >= from && v <= to) held[static_cast<size_t>(v - from)] = true;
  }
  return std::find(held.begin(), held.end(), false) == held.end();
}

int batches = 0;  // CounterBatch objects alive

void WriteCounter(long next) {
  LogUnwritten("AdvanceMessageCounter", WriteSetting(Key::NextNumber, std::to_string(next)));
}

}  // namespace

long NextMessageNumber() {
  long n = StoredCounter();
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
  // In a batch, when the stored counter is at or below `number` and every number from it up
  // to `number` is in the table, the next store moves past them by itself.
  if (batches > 0) {
    const long stored = StoredCounter();
    if (number < kMaxMessageNumber && stored <= number && AllInTable(stored, number)) return;
  }
  WriteCounter(Following(number));
}

CounterBatch::CounterBatch() { ++batches; }

CounterBatch::~CounterBatch() {
  if (--batches > 0) return;
  const long next = NextMessageNumber();
  if (next > 0 && next != StoredCounter()) WriteCounter(next);
}

}  // namespace vxq

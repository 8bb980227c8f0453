// The message number counter: `Mail` `NextNumber` in the settings file, 1 to 32767, then 1.
#pragma once

namespace vxq {

inline constexpr long kMaxMessageNumber = 32767;

// The number the next stored message gets: the counter (absent or out of range counts as 1),
// moved on past every number that an entry of the table still has or whose message file
// still exists, so a counter that came round never overwrites a stored message. -1 when
// every number is taken.
long NextMessageNumber();

// After `number` was stored: writes the counter that follows it (but see CounterBatch).
void AdvanceMessageCounter(long number);

// While one is alive (a run that stores many messages), a store does not rewrite the settings
// file when the table already leads NextMessageNumber past its number; the counter is written
// once when the last batch ends. A run killed in between loses nothing: the table and the
// message files move the next number on by themselves.
class CounterBatch {
 public:
  CounterBatch();
  ~CounterBatch();
  CounterBatch(const CounterBatch&) = delete;
  CounterBatch& operator=(const CounterBatch&) = delete;
};

}  // namespace vxq

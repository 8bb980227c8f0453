// The message number counter: `Mail` `NextNumber` in the settings file, 1 to 32767, then 1.
#pragma once

namespace vxq {

inline constexpr long kMaxMessageNumber = 32767;

// The number the next stored message gets: the counter (absent or out of range counts as 1),
// moved on past every number that an entry of the table still has or whose message file
// still exists, so a counter that came round never overwrites a stored message. -1 when
// every number is taken.
long NextMessageNumber();

// Writes the counter that follows `number`.
void AdvanceMessageCounter(long number);

}  // namespace vxq

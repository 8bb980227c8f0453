// Delete marks: deletion by age, marking and revival. A marked message leaves the normal list,
// shows in the trash, and goes for good only with the next compaction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/write_result.h"
#include "store/message_entry.h"

namespace vxq {

// Puts the delete mark on an entry: "K" as the third character of its code (a shorter code
// is first filled out with blanks to two characters).
void MarkDeleted(MessageEntry& entry);
// Takes the mark off: the code keeps its first two characters.
void Revive(MessageEntry& entry);

// Marks every entry not yet marked that is at least `days` days old (an unreadable date
// counts as old) and whose To, @BBS and sender equal the patterns, "*" meaning any value.
// Loads the index first when this run has not. Returns how many entries it marked.
int DeleteByAge(const std::string& toPattern, const std::string& atBbsPattern,
                const std::string& fromPattern, int days);

// The day count of the delete-old-messages dialog: blanks, then digits (nothing else). Nothing
// for any other text, a negative number among them (it would take every message).
std::optional<int> DayCountInput(std::string_view text);
// The dialog's OK with a day count: 0 does nothing; otherwise `Config` `DeleteDay` keeps the
// count, every message at least that old is marked deleted and the store counts as changed.
// When the count cannot be written nothing is deleted.
struct [[nodiscard]] AgeDeleteResult {
  WriteResult written;
  int marked = 0;  // how many messages were marked
};
AgeDeleteResult DeleteOldMessages(int days);

}  // namespace vxq

// The reservation of messages for the next AutoPilot run: the lines of the last lists
// ("LIST.TXT") offered newest first, and the lines chosen ("READNEXT.TXT").
#pragma once

#include <string>
#include <vector>

#include "core/write_result.h"

namespace vxq {

struct ReadNextLists {
  bool listFound = false;              // "LIST.TXT" could be read
  std::vector<std::string> listLines;  // its lines as they stand
  std::vector<std::string> unread;     // the same, last first, neighbouring repeats dropped
  // "READNEXT.TXT", also when there is no "LIST.TXT": what OK writes back must include the
  // reservations already made, or a look at an empty list would throw them away.
  std::vector<std::string> readNext;
};

// The lines of a list file from the last to the first; a line equal to the one taken just
// before it is left out (a list received twice in a row shows once).
std::vector<std::string> UnreadLines(const std::vector<std::string>& listLines);
ReadNextLists LoadReadNextLists();
// Appends the line unless the list holds exactly that line already. True when appended.
bool AddReadNext(std::vector<std::string>& readNext, const std::string& line);
// "READNEXT.TXT" written whole with the lines in order and put in place, or removed when there
// are none; on failure the old file is left as it was and the result says why.
[[nodiscard]] WriteResult SaveReadNext(const std::vector<std::string>& readNext);
// Removes "LIST.TXT" (a missing file is no error).
bool DeleteUnreadFile();

}  // namespace vxq

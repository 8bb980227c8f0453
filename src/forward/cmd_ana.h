// Reading a BBS send command ("SB ALL @ JPN < NOCALL $12345_NOCALL") into a message record:
// the forwarding receiver and the spool upload both take their messages' fields from it.
#pragma once

#include <string>

#include "store/message_entry.h"

namespace vxq {

// Words of a send command that are held; a command with more is refused.
inline constexpr int kCmdAnaMaxWords = 21;

// Fills Status (the type letter and "F"), To, AtBbs, From and Bid of `record` from command
// `line`. Words are separated by runs of blanks; "@", "<" are markers only as words of their
// own, and the BID is the first word beginning with "$". Letters of Status, To, AtBbs and
// From are upper-cased (Shift-JIS characters are left whole). 0, or -1 when the line has more
// than kCmdAnaMaxWords words (the record is then left as it was).
int CmdAna(const std::string& line, MessageEntry& record);

}  // namespace vxq

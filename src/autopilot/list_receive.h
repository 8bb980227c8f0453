// The BBS list during an AutoPilot run: the list command, the receipt of the list with the
// choice of messages to read, and the cut of a list line into a message entry.
//
// User files: "LIST.TXT" (every numbered line, without its line end, appended), "READNEXT.TXT"
// (the lines chosen for reading, as received), "LISTNEXT.TXT" (the range still to be listed
// when a list broke off: "from,to").
#pragma once

#include <string>

#include "link/line.h"
#include "store/message_entry.h"

namespace vxq {

inline constexpr const char* kListFile = "LIST.TXT";
inline constexpr const char* kReadNextFile = "READNEXT.TXT";
inline constexpr const char* kListNextFile = "LISTNEXT.TXT";

// "L from to" (form 0) or "L from-to" (any other form). False when the line failed; the
// failure has then been logged and the link dropped.
bool SendListCommand(Line& link, const std::string& from, const std::string& to, int form);

// Receives the list answering a list command for the range starting at `from`. True when it
// ended with the prompt, false when the link failed (logged, link dropped; the range not yet
// received goes to "LISTNEXT.TXT"). With `updateListNum` the first message number of the list
// becomes `ListNum`. The numbered lines received are counted in `link.listedLines`. A list
// file that cannot be written raises a RunError.
bool ReceiveList(Line& link, const std::string& from, bool updateListNum);

// Asks the BBS for the newest message this user may list with the kind's command ("LL 1")
// and keeps its number in `link.bbsLastNumber` (0 when the answer lists none). False when the
// line failed (logged, link dropped). Writes no list file.
bool LearnLastNumber(Line& link, const std::string& command);

// Writes `ListNum`: the leading number of `number` (a list line or a decimal text).
void WriteListNum(const std::string& number);

// Cuts a list line (ending in CR) into an entry: Status "PF" for mail to `MyCall`, "AF"
// otherwise; To, AtBbs, From, Title by the columns; an empty Bid. A leading "-" (the mark of
// a reserved personal mail) is dropped first. False when @BBS, From or Title has no closing
// blank (CR for the title) after its column: a line too short or garbled by the radio.
bool AutoListCut(const std::string& line, MessageEntry& entry);

}  // namespace vxq

// "FILE.IDX": one line per message, twelve TAB-separated fields, lines ending in CR LF.
#pragma once

#include <string>

#include "store/message_entry.h"

namespace vxq {

inline constexpr const char* kIndexFileName = "FILE.IDX";
inline constexpr const char* kIndexBackupName = "FILE.BAK";

// The index and its backup in the message directory (an existing file of another letter
// case is used as it is).
std::string IndexPath();
std::string IndexBackupPath();

// The index line of an entry: Number, "TXT", "NON", Status, Size, To, AtBbs, From, Date,
// Time, Bid, Title with a TAB between them (no line end), each field without CR, LF and NUL,
// and without TAB but for the title.
std::string IndexLine(const MessageEntry& entry);

// Splits an index line into its twelve fields; the title is all after the eleventh TAB.
void MessageCut(const std::string& line, MessageEntry& entry);

// Appends one line to the index (see AppendWholeLine). Returns 0 or the error number.
int IndexAppend(const std::string& line);

// A re-edit in one write: the index rewritten whole (a temporary file renamed over it) with
// the first line of message `oldNumber` given the delete mark and `line` appended, so that a
// kill leaves either the old version or the new one waiting to be sent, never both. Every
// other line stays byte for byte. Returns 0 or the error number.
int IndexReplace(long oldNumber, const std::string& line);

}  // namespace vxq

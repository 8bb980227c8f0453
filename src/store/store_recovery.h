// What a writer killed in the middle of its work leaves behind, cleared by the next writer
// (under the store's lock, once the index is loaded).
#pragma once

#include <string>
#include <string_view>

namespace vxq {

// The temporary files of interrupted atomic writes: in the message directory all of them,
// in the user-file directory and beside the settings file those of the store's own files.
// The file of a message that never reached the index (the index is the record of what is
// stored) is logged once and removed, unless the index holds no message at all: a lost
// index must not cost the store its files. Then RecordIndexedBids. Nothing in mode "DJLMB".
void ClearCrashLeftovers();

// A writer killed after a message's index line and before its BID reached "BID.DAT" leaves a
// bulletin that the next exchange would take again: every BID of an indexed message not
// marked deleted is put into "BID.DAT" (one log line says how many).
void RecordIndexedBids();

// The file name an atomic write of `fileName` uses while it writes (".NAME.XXXXXX"), read
// back: NAME, or "" when `tempName` is no such temporary.
std::string TemporaryOf(std::string_view tempName);

}  // namespace vxq

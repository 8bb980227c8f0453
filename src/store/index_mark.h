// The "F" of an upload written into "FILE.IDX" the moment the BBS has the message, so that a
// run killed after it never sends the message again.
#pragma once

namespace vxq {

// Gives the first index line of message `number` not marked deleted the "F" (sent) as its status's
// second character, in place: one byte of the file, flushed before the call returns. 0 when done or
// when the line already has it; ENOENT when no line holds the number (the compaction at the end
// of the run still writes the table's status); another error number when the file failed.
int IndexMarkSent(long number);

}  // namespace vxq

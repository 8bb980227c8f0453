// The compaction: "FILE.IDX" rewritten from the table without the entries marked deleted,
// and their message files removed. The table itself is left as it is.
#pragma once

#include <string>

namespace vxq {

// 0 on success. On a failure (the backup or the new index cannot be written) the old index
// stays whole, no message file is removed, the error is reported and the result is -1.
int CompactStore();

// The messages marked deleted that the next compaction removes. Marked entries stay in the
// table after a compaction; those whose files are gone no longer count.
int TrashCount();

// The caption of the progress window shown while it runs.
std::string CompactionCaption();

}  // namespace vxq

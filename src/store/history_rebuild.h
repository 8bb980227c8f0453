// The rebuild of "TOFIELD.DAT", "ATBBS.DAT", "CALL.DAT" and "BID.DAT" from the message table
// at program end ("ADDR.DAT" is never rebuilt).
#pragma once

namespace vxq {

// Newest entry first, entries marked deleted left out, values of personal mail kept out of
// the To and @BBS files, blank slots giving empty lines. Each file is computed in memory and
// replaced whole; a file error is reported through ErrorProc and gives -1 (the files not yet
// replaced stay as they were; the message store is never touched).
int HistoryRebuild();

// The same result computed by adding every value with FileDataBaseAdd, which reads the file
// each time: the reference for the tests and the benchmark.
int HistoryRebuildByFileScan();

}  // namespace vxq

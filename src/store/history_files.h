// The history files of the user-file directory: values seen in stored messages, one per line
// in the order they were added, each value once.
#pragma once

#include <string>

namespace vxq {

inline constexpr const char* kToFieldFile = "TOFIELD.DAT";
inline constexpr const char* kAtBbsFile = "ATBBS.DAT";
inline constexpr const char* kCallFile = "CALL.DAT";
inline constexpr const char* kAddrFile = "ADDR.DAT";
inline constexpr const char* kBidFile = "BID.DAT";
inline constexpr const char* kBidFileHeader = "VXQ-NEWS V4.3 BID.DAT";

// A file error of the two routines below (errno tells which).
inline constexpr int kHistoryFileError = -2;

// Adds `value` as a line of the file unless a line equals it exactly: -1 when it was there,
// 0 when it was appended. The file is created when missing. CR, LF, TAB and NUL never reach
// the file.
int FileDataBaseAdd(const std::string& path, const std::string& value);

// -1 when the BID is a line of "BID.DAT", 0 otherwise. A missing file is created holding the
// header line.
int FileBidScan(const std::string& bid);

}  // namespace vxq

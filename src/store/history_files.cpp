/*
 * Looks values up by reading the whole history file at every call, so a line added on disk counts
 * at once. Both routines end in the same scan and return its code.
 */
#include "store/history_files.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "store/line_file.h"
#include "store/store_text.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// -1 when a line of the file equals `value`, 0 when none does, kHistoryFileError when the
// file cannot be read.
int Scan(const std::string& path, const std::string& value) {
  std::string data;
  if (!ReadFile(path, data)) return kHistoryFileError;
  for (const std::string& line : SplitLines(data))
    if (line == value) return -1;
  return 0;
}

}  // namespace

int FileDataBaseAdd(const std::string& path, const std::string& value) {
  Trace("FileDataBaseAdd");
  // Cleaning comes before the scan: the text compared must be the text written, or a value altered
  // by cleaning would be appended again each time.
  const std::string clean = CleanField(value);
  if (!CreateEmptyFile(path)) return kHistoryFileError;
  const int found = Scan(path, clean);
  // Passes on both -1 (present) and -2 (unreadable); either way nothing is appended.
  if (found != 0) return found;
  if (int err = AppendWholeLine(path, clean); err != 0) {
    errno = err;
    return kHistoryFileError;
  }
  return 0;
}

int FileBidScan(const std::string& bid) {
  Trace("FileBidScan");
  const std::string path = UserFile(kBidFile);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    if (int err = AppendWholeLine(path, kBidFileHeader); err != 0) {
      errno = err;
      return kHistoryFileError;
    }
  }
  return Scan(path, bid);
}

}  // namespace vxq

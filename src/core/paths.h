// Paths and file names on a case-sensitive host.
#pragma once

#include <filesystem>
#include <string>

namespace vxq {

// "directory, separator, name": joins without doubling a separator.
std::string PathJoin(const std::string& dir, const std::string& name);

// Finds `name` in `dir` without regard to letter case. Returns the existing file's path, or
// the path under the given (canonical) spelling when no such file exists.
std::string FindNoCase(const std::string& dir, const std::string& name);

// The per-user program directory: $VXQNEWS_HOME, else $XDG_CONFIG_HOME/vxqnews, else
// ~/.config/vxqnews. Created when missing.
std::string DefaultProgramDir();

// Writes `data` to `path` atomically: a temporary file in the same folder, flushed, then
// renamed over the old file. Returns false (errno set; the old file left alone) on any failure.
bool WriteFileAtomic(const std::string& path, std::string_view data);

// Writes all of `data` to the descriptor, resuming after interrupts and short writes.
bool WriteAll(int fd, std::string_view data);

// No file of the program comes near this size; reading /dev/zero or a runaway log stops here.
inline constexpr long long kReadFileLimit = 64LL * 1024 * 1024;

// Reads a whole file; false (errno set) when it cannot be opened or read, or is larger than
// kReadFileLimit (EFBIG).
bool ReadFile(const std::string& path, std::string& out);

// `path` made absolute against the current directory (call before the program directory
// becomes current); "" stays "".
std::string AbsoluteFromHere(const std::string& path);

}  // namespace vxq

/*
 * Finds the manual's first page by trying the folder relative to the program, then the source
 * tree.
 */
#include "core/manual.h"

#include <filesystem>
#include <system_error>

namespace vxq {

namespace {

// Follows the Linux link to the running executable, so the working directory does not matter; an
// error gives an empty path.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::string ManualIndexPath(bool english) {
  const std::filesystem::path page = std::filesystem::path(english ? "en" : "ja") / "index.html";
  const std::filesystem::path places[] = {ProgramFolder() / VXQ_MANUAL_FROM_BIN,
                                          VXQ_SOURCE_MANUAL_DIR};
  for (const auto& dir : places) {
    std::error_code ec;
    // The error_code form makes a missing or unreadable place count as "not here" instead of
    // throwing.
    if (std::filesystem::is_regular_file(dir / page, ec)) return (dir / page).lexically_normal();
  }
  return "";
}

}  // namespace vxq

/*
 * Turns the errno or error_code of a failed file write into a WriteResult that carries the file
 * and a readable reason.
 */
#include "core/write_result.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/log.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "core/state.h"

namespace vxq {

WriteResult WriteResult::Failed(std::string file, int error) {
  WriteResult r;
  r.ok_ = false;
  r.file_ = std::move(file);
  // strerror answers in the locale's encoding, so the reason is stored as engine bytes and
  // Message() converts only the file name.
  r.reason_ = FromLocale(std::strerror(error != 0 ? error : EIO));
  return r;
}

std::string WriteResult::Message() const {
  if (ok_) return {};
  return Bilingual("", "Cannot write ") + FromLocale(file_) +
         Bilingual(" を書き込めません: ", ": ") + reason_;
}

WriteResult WriteWholeFile(const std::string& path, const std::string& data) {
  if (WriteFileAtomic(path, data)) return {};
  // This relies on WriteFileAtomic restoring errno after its clean-up.
  return WriteResult::Failed(path, errno);
}

WriteResult WriteOrRemoveFile(const std::string& path, const std::string& data) {
  if (!data.empty()) return WriteWholeFile(path, data);
  std::error_code ec;
  // Removing a missing file leaves `ec` clear, which counts as success.
  std::filesystem::remove(path, ec);
  return ec ? WriteResult::Failed(path, ec.value()) : WriteResult{};
}

void LogUnwritten(const std::string& step, const WriteResult& result) {
  if (!result) LogLine(step + ">" + result.Message());
}

}  // namespace vxq

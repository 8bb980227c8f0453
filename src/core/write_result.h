// The result of writing a file (the settings file, a rules file, a list file): whether it
// landed, and when not, which file and the system's reason, for the message the user sees.
#pragma once

#include <string>

namespace vxq {

class [[nodiscard]] WriteResult {
 public:
  WriteResult() = default;  // written
  // The file could not be written for the reason `error` (an errno value; 0 counts as EIO).
  static WriteResult Failed(std::string file, int error);

  explicit operator bool() const { return ok_; }
  const std::string& File() const { return file_; }
  const std::string& Reason() const { return reason_; }
  // "FILE を書き込めません: REASON", "Cannot write FILE: REASON".
  std::string Message() const;

 private:
  bool ok_ = true;
  std::string file_;
  std::string reason_;
};

// WriteFileAtomic (core/paths.h) with its result: the file is replaced whole, or left as it was.
[[nodiscard]] WriteResult WriteWholeFile(const std::string& path, const std::string& data);

// A list file: written whole when it has lines, removed when it has none (a file that is not
// there is no failure).
[[nodiscard]] WriteResult WriteOrRemoveFile(const std::string& path, const std::string& data);

// For a write nobody waits on (a window's place when it closes, a counter): a failure goes to
// the activity log with the file and the reason, under the name of the step.
void LogUnwritten(const std::string& step, const WriteResult& result);

}  // namespace vxq

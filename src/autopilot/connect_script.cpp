#include "autopilot/connect_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/paths.h"
#include "core/sjis.h"

namespace vxq {

namespace {

// Splits at LF, dropping the CR of each CR LF; a last line without its end counts too.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Only ASCII letters are folded: a Shift-JIS trail byte stays as it is, so a double-byte
// character is never taken for a letter.
std::string AsciiLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
  return s;
}

}  // namespace

ConnectScript ParseConnectScript(const std::string& bytes) {
  ConnectScript script;
  const std::vector<std::string> lines = Lines(bytes);
  for (size_t i = 0; i < lines.size(); i += 2) {
    if (i + 1 >= lines.size()) {
      script.truncated = true;
      break;
    }
    if (lines[i + 1].empty()) break;
    script.steps.push_back({lines[i], lines[i + 1]});
  }
  return script;
}

bool ReadConnectScript(const std::string& path, ConnectScript& script) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  script = ParseConnectScript(bytes);
  return true;
}

WriteResult WriteConnectScript(const std::string& path, const std::vector<ConnectStep>& steps) {
  std::string bytes;
  int rows = 0;
  for (const ConnectStep& step : steps) {
    if (step.text.empty() || rows == kConnectScriptRows) break;
    bytes += (step.Receives() ? "R" : "S") + std::string("\r\n") + step.text + "\r\n";
    ++rows;
  }
  // The atomic write keeps the mode of the file it replaces: make that owner-only first. A file
  // made for this and not written goes again: an empty script would count as set up.
  const bool existed = ::access(path.c_str(), F_OK) == 0;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return WriteResult::Failed(path, errno);
  const bool ok = ::fchmod(fd, 0600) == 0;
  const int reason = errno;
  ::close(fd);
  WriteResult written = ok ? WriteWholeFile(path, bytes) : WriteResult::Failed(path, reason);
  if (!written && !existed) ::unlink(path.c_str());
  return written;
}

bool AsksPassword(const ConnectStep& step) {
  if (!step.Receives()) return false;
  // By meaning, not by one spelling: "Password :", "PASSWD", a prompt cut to "assword", a
  // Japanese prompt.
  static const std::string kJapanese = ToSjis("パスワード");
  const std::string t = AsciiLower(step.text);
  return t.find("pass") != std::string::npos || t.find("assw") != std::string::npos ||
         step.text.find(kJapanese) != std::string::npos;
}

}  // namespace vxq

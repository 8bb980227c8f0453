#include "store/index_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "core/paths.h"
#include "store/index_file.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

namespace {

// Where the status's second character of the line at `start` stands, or npos when the line
// is not message `number`'s or its status is shorter.
size_t SentMarkAt(std::string_view data, size_t start, size_t textEnd, long number) {
  const std::string_view text = data.substr(start, textEnd - start);
  const std::string_view field = text.substr(0, text.find('\t'));
  if (!ValidMessageNumber(field) || NumberValue(field) != number) return std::string_view::npos;
  size_t at = 0;
  for (int tab = 0; tab < 3; ++tab) {
    at = text.find('\t', at);
    if (at == std::string_view::npos) return at;
    ++at;
  }
  const size_t statusEnd = std::min(text.find('\t', at), text.size());
  // A deleted older version of the number is not the message that went out.
  if (statusEnd - at < 2 || (statusEnd - at >= 3 && text[at + 2] == 'K'))
    return std::string_view::npos;
  return start + at + 1;
}

}  // namespace

int IndexMarkSent(long number) {
  const std::string path = IndexPath();
  std::string data;
  errno = 0;
  if (!ReadFile(path, data)) return errno ? errno : EIO;
  for (size_t start = 0; start < data.size();) {
    const size_t textEnd = std::min(data.find_first_of("\r\n", start), data.size());
    const size_t mark = SentMarkAt(data, start, textEnd, number);
    if (mark != std::string::npos) {
      if (data[mark] == 'F') return 0;
      // One byte in place: a kill leaves either the old status or the new one.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) return errno;
      const bool ok = ::pwrite(fd, "F", 1, static_cast<off_t>(mark)) == 1 && ::fdatasync(fd) == 0;
      const int err = ok ? 0 : errno;
      ::close(fd);
      return err;
    }
    start = textEnd;
    while (start < data.size() && (data[start] == '\r' || data[start] == '\n')) ++start;
  }
  return ENOENT;
}

}  // namespace vxq

/*
 * Writes the line and its end from one buffer, after checking how the file ends, and cuts the file
 * back to its former size if writing fails.
 */
#include "store/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/paths.h"

namespace vxq {

int AppendWholeLine(const std::string& path, const std::string& line) {
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  // An empty file, or a last byte that cannot be read, counts as properly ended.
  char last = '\n';
  if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
  std::string data = last == '\n' ? "" : "\r\n";
  data += line;
  data += "\r\n";
  int err = 0;
  if (!WriteAll(fd, data)) {
    err = errno ? errno : EIO;
    if (::ftruncate(fd, st.st_size) != 0) {
      // Left as written: a reader takes the cut line with its missing fields empty.
    }
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

bool CreateEmptyFile(const std::string& path) {
  // Without O_TRUNC, an existing file keeps its contents.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace vxq

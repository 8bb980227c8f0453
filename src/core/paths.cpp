/*
 * Builds paths and moves whole files on a case-sensitive host. The path functions share PathJoin
 * and return strings, falling back to a usable path instead of reporting an error. The file
 * functions return false and leave the reason in errno, so a caller must read errno before making
 * another call. WriteFileAtomic sends its bytes through WriteAll into a temporary file, and only
 * the final rename touches the target.
 */
#include "core/paths.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace vxq {

std::string PathJoin(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The exact spelling wins without a directory scan. If several other spellings exist, the first
// one the directory yields is taken.
std::string FindNoCase(const std::string& dir, const std::string& name) {
  std::string exact = PathJoin(dir, name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  // An empty `dir` is scanned as ".", but the result is joined to the empty string and so stays a
  // bare name.
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string found = it->path().filename().string();
    if (strcasecmp(found.c_str(), name.c_str()) == 0) return PathJoin(dir, found);
  }
  // Also reached when the directory cannot be read; a caller about to create the file gets the
  // canonical spelling.
  return exact;
}

std::string DefaultProgramDir() {
  std::string dir;
  if (const char* home = std::getenv("VXQNEWS_HOME"); home && *home) {
    dir = home;
  } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    dir = PathJoin(xdg, "vxqnews");
  } else {
    const char* h = std::getenv("HOME");
    dir = PathJoin(PathJoin(h && *h ? h : ".", ".config"), "vxqnews");
  }
  // A relative $VXQNEWS_HOME means the folder where the program was started.
  dir = AbsoluteFromHere(dir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write moves on by what was taken: 10 bytes with 4 written leaves 6 for the next
    // pass.
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  fs::path target(path);
  fs::path folder = target.parent_path();
  // The temporary file sits beside the target because rename cannot cross file systems.
  std::string tmpl = (folder.empty() ? fs::path(".") : folder).string() + "/." +
                     target.filename().string() + ".XXXXXX";
  // mkstemp replaces the X's inside `tmpl`, so the rename and the unlink below use the real name.
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data);
  // Keep the mode of the file being replaced (a settings file may be private).
  struct stat st {};
  if (ok && ::stat(path.c_str(), &st) == 0)
    ::fchmod(fd, st.st_mode & 07777);
  else if (ok)
    ::fchmod(
        fd, 0644 & ~[] {
          // The umask can only be read by setting it, so it is put back at once. A umask of 077
          // turns 0644 into 0600.
          mode_t m = ::umask(0);
          ::umask(m);
          return m;
        }());
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    const int reason = errno;  // for the message; the clean-up must not replace it
    ::unlink(tmpl.c_str());
    errno = reason;
  }
  return ok;
}

bool ReadFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string data;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (st.st_size > kReadFileLimit) {
      ::close(fd);
      errno = EFBIG;
      return false;
    }
    data.reserve(static_cast<size_t>(st.st_size));
  }
  // A device or a pipe has no size: the bound holds while reading.
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // The sign of `n` is tested first, since a negative count cast to size_t would be huge.
    // Exactly kReadFileLimit bytes are accepted.
    if (n < 0 || data.size() + static_cast<size_t>(n) > static_cast<size_t>(kReadFileLimit)) {
      const int err = n < 0 ? errno : EFBIG;
      ::close(fd);
      errno = err;
      return false;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // `out` changes only here, so a failed read leaves the caller's string as it was.
  out = std::move(data);
  return true;
}

std::string AbsoluteFromHere(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

}  // namespace vxq

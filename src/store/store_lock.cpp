#include "store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "config/settings.h"
#include "core/paths.h"
#include "core/state.h"
#include "store/index_load.h"

namespace fs = std::filesystem;

namespace vxq {

namespace {

// The holder text is written and read under a record lock on the lock file: every taker
// holds it from before its flock until it has written its text (the winner) or read the
// holder's (a refused one), so a refusal never names the holder before the current one. The
// wait is bounded: on a file system that counts a flock as a record lock (NFS) it is given up.
class TextGuard {
 public:
  explicit TextGuard(int fd) : fd_(fd) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    for (int tries = 0; tries < 500; ++tries, ::usleep(2000)) {
      if (::fcntl(fd_, F_OFD_SETLK, &range) == 0) return;
      if (errno != EAGAIN && errno != EACCES && errno != EINTR) return;  // no record locks here
    }
  }
  ~TextGuard() {
    struct flock range {};
    range.l_type = F_UNLCK;
    range.l_whence = SEEK_SET;
    ::fcntl(fd_, F_OFD_SETLK, &range);
  }
  TextGuard(const TextGuard&) = delete;
  TextGuard& operator=(const TextGuard&) = delete;

 private:
  int fd_;
};

// "NAME PID" as the holder wrote it, shown as "NAME (pid PID)".
std::string HolderOf(int fd) {
  char buf[128] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return Bilingual("他のプログラム", "another program");
  std::string text(buf, static_cast<size_t>(n));
  text = text.substr(0, text.find_first_of("\r\n"));
  const size_t blank = text.rfind(' ');
  if (blank != std::string::npos && blank > 0)
    return text.substr(0, blank) + " (pid " + text.substr(blank + 1) + ")";
  return text;
}

// A lock file that is a symbolic link, or a hard link to a file elsewhere, would have the
// holder text written over a file outside the store.
std::string NotOwnFileText(const std::string& path) {
  return path + Bilingual(": シンボリックリンクまたは他のファイルと共有されているため使えません",
                          ": a symbolic link or a file shared with another name, not used");
}

}  // namespace

std::string StoreBusyText(const std::string& dir, const std::string& holder) {
  return Bilingual("メッセージ保存先 ", "the message store ") + dir +
         Bilingual(" は ", " is in use by ") + holder + Bilingual(" が使用中です", "");
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), busy_(other.busy_), refusal_(std::move(other.refusal_)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    busy_ = other.busy_;
    refusal_ = std::move(other.refusal_);
  }
  return *this;
}

void StoreLock::Release() {
  // Closing the descriptor drops the flock; the file stays, so no two processes ever lock
  // two different files of the same name.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

StoreLock StoreLock::Take(const std::string& dir, const std::string& holder) {
  StoreLock lock;
  const std::string path = FindNoCase(dir, kStoreLockName);
  // Close-on-exec: an editor or browser started from the program must not keep the store
  // locked after the program has ended.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    lock.refusal_ = errno == ELOOP ? NotOwnFileText(path) : path + ": " + std::strerror(errno);
    return lock;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    lock.refusal_ = NotOwnFileText(path);
    ::close(fd);
    return lock;
  }
  int err = 0;
  std::string holderNow;
  {
    const TextGuard guard(fd);
    int r;
    do {
      r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
      err = errno;
      if (err == EWOULDBLOCK) holderNow = HolderOf(fd);
    } else {
      const std::string text = holder + " " + std::to_string(::getpid()) + "\r\n";
      if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, text)) {
        // The lock holds all the same; a refusal then names no holder.
      }
    }
  }
  if (err != 0) {
    lock.busy_ = err == EWOULDBLOCK;
    lock.refusal_ = lock.busy_ ? StoreBusyText(dir, holderNow) : path + ": " + std::strerror(err);
    ::close(fd);
    return lock;
  }
  lock.fd_ = fd;
  return lock;
}

StoreLock TakeStoreLock(const std::string& holder) {
  const std::string& dir = AppSettings().MsgDir;
  std::error_code ec;
  if (DjlMode() && !fs::is_directory(dir, ec)) return {};
  EnsureMessageDirectory();
  return StoreLock::Take(dir, holder);
}

}  // namespace vxq

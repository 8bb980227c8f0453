#include "store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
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

// "NAME PID" as the holder wrote it, shown as "NAME (pid PID)".
std::string HolderOf(int fd) {
  char buf[128] = {};
  // The holder writes its name right after taking the lock; a refusal in between finds the
  // file still empty for a moment.
  for (int tries = 0; tries < 50; ++tries) {
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n > 0) {
      std::string text(buf, static_cast<size_t>(n));
      text = text.substr(0, text.find_first_of("\r\n"));
      const size_t blank = text.rfind(' ');
      if (blank != std::string::npos && blank > 0)
        return text.substr(0, blank) + " (pid " + text.substr(blank + 1) + ")";
      return text;
    }
    ::usleep(2000);
  }
  return Bilingual("他のプログラム", "another program");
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
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    lock.refusal_ = path + ": " + std::strerror(errno);
    return lock;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      lock.busy_ = true;
      lock.refusal_ = StoreBusyText(dir, HolderOf(fd));
    } else {
      lock.refusal_ = path + ": " + std::strerror(err);
    }
    ::close(fd);
    return lock;
  }
  const std::string text = holder + " " + std::to_string(::getpid()) + "\r\n";
  if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, text)) {
    // The lock holds all the same; a refusal then names no holder.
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

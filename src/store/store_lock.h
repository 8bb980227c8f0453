// One writer at a time on a message directory: an exclusive flock on "FILE.LCK" in it. The
// kernel drops the lock when the holder's process ends, however it ends, so a crash never
// leaves a stale lock behind. Programs that only read the store take no lock.
#pragma once

#include <string>

namespace vxq {

inline constexpr const char* kStoreLockName = "FILE.LCK";
// The exit status of a `vxq` verb refused because another program writes the store
// (EX_TEMPFAIL: a systemd unit shows it as a temporary failure).
inline constexpr int kStoreBusyStatus = 75;

class StoreLock {
 public:
  StoreLock() = default;
  ~StoreLock() { Release(); }
  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Tries once, without waiting, to become the writer of the message directory `dir`.
  // `holder` names this program ("vxqnews", "vxq") in the refusal another program gets; the
  // lock file then holds the holder's name and process id.
  static StoreLock Take(const std::string& dir, const std::string& holder);

  bool Held() const { return fd_ >= 0; }
  // The program may not write the store: another process holds the lock (Busy), or the lock
  // file cannot be made.
  bool Refused() const { return !refusal_.empty(); }
  bool Busy() const { return busy_; }
  // Why the lock is not held, for the user (engine bytes, in the current language): the
  // holder's name and process id, or the system's reason.
  const std::string& Refusal() const { return refusal_; }
  void Release();

 private:
  int fd_ = -1;
  bool busy_ = false;
  std::string refusal_;
};

// The text of a refusal: "the message store DIR is in use by HOLDER".
std::string StoreBusyText(const std::string& dir, const std::string& holder);

// The start of a program that may change the store: a missing message directory is asked for
// and created as the index load does (the program ends when the user declines), then the lock
// is taken on it. In mode "DJLMB" without a message directory nothing is locked (the mailbox
// is the store then): the result is neither held nor refused.
StoreLock TakeStoreLock(const std::string& holder);

}  // namespace vxq

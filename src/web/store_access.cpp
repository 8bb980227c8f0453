/*
 * Gains write access to the store and keeps the index in memory in step with its file. TryWrite
 * reloads the index after taking the lock and only then clears interrupted work. BeforeRead,
 * without write access, reloads when the file's time or size differs from the last load.
 */
#include "web/store_access.h"

#include <sys/stat.h>

#include "core/state.h"
#include "exchange/exchange_hooks.h"
#include "store/index_file.h"
#include "store/index_load.h"

namespace vxq::web {

std::string LockedStore::TryWrite() {
  if (Writing()) return "";
  StoreLock taken = TakeStoreLock(holder_);
  if (taken.Refused()) return taken.Refusal();
  lock_ = std::move(taken);
  // Neither refused nor held: this mode has no lock, and Writing() stays true from now on.
  unlocked_ = !lock_.Held();
  // The writer before us may have changed anything: the index as it is now.
  AppState().IndexLoaded = false;
  EnsureIndexLoaded();
  ClearInterruptedWork();
  return "";
}

void LockedStore::BeforeRead() {
  if (Writing()) {
    EnsureIndexLoaded();
    return;
  }
  struct stat st = {};
  const bool found = ::stat(IndexPath().c_str(), &st) == 0;
  const long long stamp =
      found ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec : 0;
  const off_t size = found ? st.st_size : -1;
  if (AppState().IndexLoaded && stamp == indexStamp_ && size == indexSize_) return;
  indexStamp_ = stamp;
  indexSize_ = size;
  AppState().IndexLoaded = false;
  IndexLoad(false);
}

}  // namespace vxq::web

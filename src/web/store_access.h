// The store as the web page's process uses it: the writer lock taken when it can be (at the
// start, and again before a change while another program held it), and the index read again
// while another program writes it.
#pragma once

#include <sys/types.h>

#include <string>

#include "store/store_lock.h"
#include "web/web_app.h"

namespace vxq::web {

class LockedStore final : public StoreAccess {
 public:
  explicit LockedStore(std::string holder) : holder_(std::move(holder)) {}
  std::string TryWrite() override;
  void BeforeRead() override;
  bool Writing() const { return lock_.Held() || unlocked_; }

 private:
  std::string holder_;
  StoreLock lock_;
  bool unlocked_ = false;     // a mode whose store takes no lock (the DJL mailbox)
  long long indexStamp_ = 0;  // the index file's change time (ns) and size when read
  off_t indexSize_ = -1;
};

}  // namespace vxq::web

// What a run did to the store: the messages it received, took over and sent, found by
// comparing the table before and after it.
#pragma once

#include <string>

namespace vxq {

// The table as a run found it: how many entries it held, and which were already sent.
struct StoreSnapshot {
  int count = 0;
  std::string sent;  // one character an entry: '1' sent or forwarded, '0' not
};

struct StoreChanges {
  int received = 0;  // new messages from the BBS (read, forwarded to us) or from others
  int taken = 0;     // new messages of the user's own (taken over from the spool)
  int sent = 0;      // messages that went out
  bool Any() const { return received + taken + sent > 0; }
};

StoreSnapshot SnapshotStore();
StoreChanges ChangesSince(const StoreSnapshot& before);
// "3 通受信, 1 通送信" ("3 received, 1 sent"), with ", N 通取込" when the user's own
// messages were taken over.
std::string ChangesText(const StoreChanges& changes);

}  // namespace vxq

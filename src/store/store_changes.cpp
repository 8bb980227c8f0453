#include "store/store_changes.h"

#include "config/settings.h"
#include "core/state.h"
#include "store/message_table.h"

namespace vxq {

namespace {

bool Sent(const MessageEntry& e) { return IsSent(e.Status); }

}  // namespace

StoreSnapshot SnapshotStore() {
  const MessageTable& table = Table();
  StoreSnapshot s;
  s.count = table.Count();
  s.sent.reserve(static_cast<size_t>(s.count));
  for (int i = 0; i < s.count; ++i) s.sent += Sent(table[i]) ? '1' : '0';
  return s;
}

StoreChanges ChangesSince(const StoreSnapshot& before) {
  const MessageTable& table = Table();
  StoreChanges c;
  for (int i = 0; i < table.Count(); ++i) {
    const MessageEntry& e = table[i];
    if (e.Blank()) continue;
    if (i >= before.count) {
      // Received messages are stored with the "F" of a forwarded one, the user's own read
      // back from the BBS included. A take-over from the spool stores an unsent message, and
      // never within a run, so a new entry is never also one that went out.
      if (Sent(e) || e.From != AppSettings().MyCall)
        ++c.received;
      else
        ++c.taken;
    } else if (Sent(e) && before.sent[static_cast<size_t>(i)] == '0') {
      ++c.sent;
    }
  }
  return c;
}

std::string ChangesText(const StoreChanges& c) {
  std::string text = std::to_string(c.received) + Bilingual(" 通受信, ", " received, ") +
                     std::to_string(c.sent) + Bilingual(" 通送信", " sent");
  if (c.taken > 0) text += ", " + std::to_string(c.taken) + Bilingual(" 通取込", " taken over");
  return text;
}

}  // namespace vxq

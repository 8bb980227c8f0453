// The message table: every stored message as an entry, in index-file order (oldest first).
// One program-wide table that the list, the viewer, the compose flows and the runs share.
#pragma once

#include <string>
#include <vector>

#include "store/message_entry.h"

namespace vxq {

class MessageTable {
 public:
  // Empty means one blank entry, as after loading an empty index.
  MessageTable() { Clear(); }

  void Clear() {
    entries_.assign(1, MessageEntry{});
    kept_.clear();
  }
  std::vector<MessageEntry>& Entries() { return entries_; }
  const std::vector<MessageEntry>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  int LastIndex() const { return Count() - 1; }
  MessageEntry& operator[](int i) { return entries_[static_cast<size_t>(i)]; }
  const MessageEntry& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
  void Append(MessageEntry entry) { entries_.push_back(std::move(entry)); }

  // Lines of "FILE.IDX" that the table does not hold (those past the load limit, and lines
  // whose number field is no message number), byte for byte with their line ends: the
  // compaction writes them back after the table's own lines, so no message leaves the index
  // because it was not loaded, and a line that names no message is never taken for one.
  std::string& KeptLines() { return kept_; }
  const std::string& KeptLines() const { return kept_; }

 private:
  std::vector<MessageEntry> entries_;
  std::string kept_;
};

MessageTable& Table();

// The message numbers of the kept lines that name one.
std::vector<long> KeptNumbers(const MessageTable& table);

// The first index whose Number has the given numeric value, -1 when none. Blank slots never
// match (their empty Number would otherwise read as 0).
int EntryLookup(long number);

// The path of a message's file. Modes "FWD" and "AUTO": the message directory joined with
// the number, found without regard to letter case, "" for a text that is no message number;
// mode "DJLMB": the mailbox exchange's rule.
std::string MessageFilePath(const std::string& number);

}  // namespace vxq

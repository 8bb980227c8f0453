// Where the message store hands over to the DJL mailbox exchange in mode "DJLMB". The
// exchange installs these; while one is missing the store keeps to its own files.
#pragma once

#include <functional>
#include <string>

#include "store/message_entry.h"

namespace vxq {

// An own message to be written as an upload file for the mailbox instead of being stored.
struct DjlUpload {
  std::string textPath;
  std::string code;
  std::string to;
  std::string atBbs;
  std::string title;
  std::string bid;
  bool signature = false;
};

struct DjlStoreHooks {
  // Fills the message table from the mailbox index (the list load in mode "DJLMB").
  std::function<void(bool showProgress)> loadMailbox;
  // The path of a mailbox message's text file.
  std::function<std::string(const std::string& number)> messagePath;
  // The compaction's delete request for one entry marked deleted.
  std::function<void(const MessageEntry& entry)> deleteRequest;
  // `FileWrite`'s upload file; 0 on success, negative on failure.
  std::function<int(const DjlUpload& upload)> upload;
};

DjlStoreHooks& DjlHooks();

}  // namespace vxq

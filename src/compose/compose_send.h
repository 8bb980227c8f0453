// Send and Hold: the editor's text becomes an outgoing message of the store.
#pragma once

#include <string>

namespace vxq {

// What the editor holds when Send or Hold is chosen. Texts are engine bytes (CP932).
struct EditorContent {
  std::string to;
  std::string atBbs;
  std::string title;
  std::string text;
  std::string workFile;  // the editor's work file (full path); it may not exist
};

enum class SendResult { Stored, NoAddress, NoText, StoreFailed };

// Stores the message as the compose type says (Send: "B$" or "P "; Hold: "B$H" or "P H"),
// through "SEND.TXT" and the work file, with the signature unless it was re-edited. A
// re-edited message's old version gets the delete mark. Missing address, title or text are
// said to the user and store nothing; so does a store that fails.
SendResult ComposeSend(const EditorContent& content, bool hold);

}  // namespace vxq

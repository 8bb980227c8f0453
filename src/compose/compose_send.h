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
  // The editor's work file (full path); it may not exist. Outside editors on this host write
  // UTF-8: a work file in UTF-8 is taken over as Shift-JIS, one in Shift-JIS as it is.
  std::string workFile;
};

enum class SendResult { Stored, NoAddress, NoText, NotSjis, StoreFailed };

// Refuses text (UTF-8) with a character that Shift-JIS (CP932) cannot hold: tells the user
// which character and where (`whereJapanese`, `whereEnglish`: the field), and returns that
// character (UTF-8); empty when the text converts.
std::string RefuseNonSjis(const std::string& utf8, const char* whereJapanese,
                          const char* whereEnglish);

// Stores the message as the compose type says (Send: "B$" or "P "; Hold: "B$H" or "P H"),
// through "SEND.TXT" and the work file, with the signature unless it was re-edited. A
// re-edited message's old version gets the delete mark. Missing address, title or text are
// said to the user and store nothing; so does a store that fails. `storedNumber`, when given,
// gets the number the message was stored under.
SendResult ComposeSend(const EditorContent& content, bool hold, long* storedNumber = nullptr);

}  // namespace vxq

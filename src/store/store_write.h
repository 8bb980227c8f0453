// The two ways a message enters the store: `FileWrite` for the user's own messages (with a
// header, a number-based BID for bulletins and the signature), `FileWrite2` for received
// ones (copied line by line, sender and BID from the caller).
#pragma once

#include <string>

namespace vxq {

// What a failed store operation ran into, for the caller's error report.
struct StoreError {
  int number = 0;     // error number (errno)
  int statement = 0;  // where in the operation
  std::string text;
  bool stored = false;  // the message was stored and indexed; a later step failed
};

// What a store operation did, for the caller that asks: the number it stored the message
// under (0: none), and after a failure what it ran into.
struct StoreResult {
  long number = 0;
  StoreError error;
};

// True when "FILE.IDX" holds as many messages as the index load reads (kIndexMaxCount): one
// stored now would be in no list after the next start, so both operations refuse it with
// StoreFullText.
bool StoreFull();
// How many more messages "FILE.IDX" takes before it is full (StoreFull): kIndexMaxCount less the
// messages it holds, never below 0.
int StoreRoom();
// "the store holds 2520 messages, the most its index load reads: delete old messages first",
// in the current language.
std::string StoreFullText();

// Stores an own message: the text file `textPath`, type and status code `code` ("B$", "P ",
// "B$H", "P H"), To, @BBS and title; `mark` has no effect; `signature` appends
// "SIGNATUR.TXT". In mode "DJLMB" the mailbox exchange writes an upload file instead.
// `replaces`, when not 0, is the message this one is a new version of (a re-edit): its index
// line gets the delete mark in the same write that adds the new one (see IndexReplace), and
// its table entry the mark. 0 on success; negative on failure (`result`, when given, says
// what happened).
int FileWrite(const std::string& textPath, const std::string& code, const std::string& to,
              const std::string& atBbs, const std::string& title, const std::string& mark,
              bool signature, StoreResult* result = nullptr, long replaces = 0);

// Stores a received message byte for byte, line by line, with the given code, sender and BID.
// A BID, whatever the code, goes to "BID.DAT" right after the index line, so the same
// bulletin offered again is refused (FileBidScan); every receiving path stores through here
// and adds no BID of its own. `mark` and `signature` have no effect. 0 on success; negative
// on failure.
int FileWrite2(const std::string& textPath, const std::string& code, const std::string& to,
               const std::string& atBbs, const std::string& from, const std::string& title,
               const std::string& bid, const std::string& mark, bool signature,
               StoreResult* result = nullptr);

}  // namespace vxq

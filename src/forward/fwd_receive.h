// What both forms of the exchange share when a message comes in: the checks of its fields,
// the text up to its end mark, and the store.
#pragma once

#include <string>

#include "link/line.h"
#include "store/message_entry.h"

namespace vxq {

// The file a received message is gathered in ("RCV.TXT" in the program directory).
std::string RcvFilePath();

// Why a received message's fields cannot be taken (logged by the caller), or "" when they
// can: a control character in To, @BBS, From or the BID, or a type the store cannot keep.
std::string RefusedFields(const MessageEntry& record);

// Whether the BID of `record` (blanks removed) is known already; a history file error is an
// unexpected error of the exchange.
bool KnownBid(const std::string& bid);

// Receives a text up to its end mark ("/EX" or Ctrl-Z) into `path`. 0, or -1 when the link
// failed or the text went on past the longest message.
int ReceiveText(Line& link, const std::string& path);

// Stores the message gathered in `path` with the fields of `record` (its BID reaching
// "BID.DAT" with it); a store failure is an unexpected error of the exchange.
void StoreReceived(const MessageEntry& record, const std::string& path);

}  // namespace vxq

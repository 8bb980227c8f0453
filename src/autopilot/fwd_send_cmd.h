// The send command that offers one stored message to the BBS: "SB ALL @ JPN $12345_X".
// Shared by the AutoPilot upload and the forwarding exchange (which names the sender).
#pragma once

#include <string>

#include "store/message_entry.h"

namespace vxq {

// The command line for an entry: "S", the type letter, " " To, " @ " AtBbs when set,
// " < " From when `withSender`, " $" Bid when the status carries a BID.
std::string SendCommandText(const MessageEntry& entry, bool withSender);

// Whether an entry is still to be sent: a second status character that is neither "F" nor
// "K", and neither held nor deleted ("B$", "P "; not "P H", "BFK").
bool IsOutgoing(const MessageEntry& entry);

// Sends the command of table entry `index`. 0, or -1 when the line failed.
int FWDSendCmd(int index, bool withSender);

}  // namespace vxq

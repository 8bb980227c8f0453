// The send command that offers one stored message to the BBS: "SB ALL @ JPN $12345_X".
// Shared by the AutoPilot upload and the forwarding exchange (which names the sender).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/line.h"
#include "store/message_entry.h"

namespace vxq {

// The command line for an entry: "S", the type letter, " " To, " @ " AtBbs when set,
// " < " From when `withSender`, " $" Bid when the status carries a BID.
std::string SendCommandText(const MessageEntry& entry, bool withSender);

// Whether an entry is still to be sent: a second status character that is neither "F" nor
// "K", and neither held nor deleted ("B$", "P "; not "P H", "BFK").
bool IsOutgoing(const MessageEntry& entry);

// The text lines of a stored message as they go to the BBS. A line the BBS would take for the
// end of the text would cut the message short there and hand the rest to the BBS as
// commands: a line beginning with "/EX" (any case) gets a blank in front, and Ctrl-Z is left
// out. Every other line goes as it stands.
std::vector<std::string> UploadLines(std::string_view text);

// Sends the command of table entry `index`. 0, or -1 when the line failed.
int FWDSendCmd(Line& link, int index, bool withSender);

}  // namespace vxq

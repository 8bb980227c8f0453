// The forwarding exchange with the home BBS, as one forwarding BBS with another: the SID
// exchange, each outgoing message offered with its send command and sent when the BBS takes
// it, then the BBS invited with "F>" to forward its messages, each taken or refused by BID.
#pragma once

#include <string>

#include "link/line.h"

namespace vxq {

// The system's identification, sent once per exchange ("$": BIDs are understood).
inline constexpr const char* kOwnSid = "[VXQ-4.3-$]";
// The file a received message is gathered in before it is stored, in the program directory.
inline constexpr const char* kRcvFileName = "RCV.TXT";

// How an exchange ended.
enum class FwdEnd {
  Normal,         // both directions done; the BBS ended the receiving
  Busy,           // the terminal window (or another run) holds the line: nothing done
  NoScript,       // the start check found no connect script
  ConnectFailed,  // the link did not come up
  LinkFailed,     // a wait or a send failed before the receiving (identification, offers)
  ReceiveFailed,  // the link failed in the middle of a received message
  ProtocolError,  // the partner broke the batch protocol (a checksum, a count): the reason named
  Error,          // an unexpected error, reported with a message box and "FWD>Error n:s"
};

// The exchange (no result of its own; see FwdExchange).
void FwdRun();
// The same, saying how it ended, on `link` (opened by the exchange's connect and closed at
// its end), or on a line of its own on the station's device.
FwdEnd FwdExchange(Line& link);
FwdEnd FwdExchange();

// Sends the title, the text (not shown nor logged) and the Ctrl-Z line of table entry
// `index`. 0, or -1 when the link failed. A message file that cannot be read is an
// unexpected error of the exchange.
int FWDSendFile(Line& link, int index);

// Receives the message offered by the BBS's send command `command` (without its line end):
// 0 stored, -2 refused ("NO": its BID is known, or the command is malformed), -1 the link
// failed. A store failure is an unexpected error of the exchange.
int FWDRcv(Line& link, const std::string& command);

}  // namespace vxq

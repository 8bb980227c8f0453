// Setting up and tearing down the link to the home BBS: the TNC preparation and the user's
// connect script.
#pragma once

#include "link/line.h"

namespace vxq {

// Opens `link`, prepares the TNC (or wakes a direct line) and plays "CONNECT.VXQ".
// 0 when the script ran to its end with the line open; -1 otherwise, the line closed.
int Connect(Line& link);
// Ends the connection and closes the line; harmless when it is already closed.
void Disconnect(Line& link);

// After the connect script: reads for up to the receive time-out until the BBS shows that the
// login worked, its SID line ("[FBB-7.0.11-AB1FHMRX$]") or a prompt (a line ending in ">"),
// and returns that line. "" when it did not, with the reason recorded: the password asked for
// again (FBB: "Password error !", then "Password : "), a BBS error line, silence, a hang-up.
std::string AwaitLogin(Line& link);
// The run's wait for the BBS's SID line (a line containing "["), at most 50 lines: the SID
// line, or "" with the reason recorded: a login the BBS refused (the reason quotes its words),
// silence or a hang-up.
std::string AwaitSid(Line& link);
// Disconnect of the line in use (see LineInUse), for what ends a run from outside its steps:
// the abort button, the time limit, a failed archive output. Nothing when no line is in use.
void DisconnectLineInUse();

}  // namespace vxq

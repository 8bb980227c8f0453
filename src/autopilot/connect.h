// Setting up and tearing down the link to the home BBS: the TNC preparation and the user's
// connect script.
#pragma once

namespace vxq {

// Opens the line, prepares the TNC (or wakes a direct line) and plays "CONNECT.VXQ".
// 0 when the script ran to its end with the line open; -1 otherwise, the line closed.
int Connect();
// Ends the connection and closes the line; harmless when it is already closed.
void Disconnect();

}  // namespace vxq

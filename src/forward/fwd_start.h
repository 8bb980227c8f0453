// Starting a forwarding exchange from the main window (cmdFWD, mnuComSR) or the scheduler.
#pragma once

#include <functional>

#include "forward/fwd_run.h"

namespace vxq {

// While it runs `InComm` is set, so the scheduler starts nothing else. Without a connect
// script the user is told so and `openConnectSettings` (the connection settings dialog,
// shown modally; may be empty) is called instead of the exchange. Afterwards `StoreChanged`
// is set: the "F" marks and the received messages reach "FILE.IDX" at the next compaction.
// Returns Busy, doing nothing, while another run is in progress.
FwdEnd FwdStart(const std::function<void()>& openConnectSettings);

// The message shown when "CONNECT.VXQ" is missing (engine bytes).
std::string NoConnectScriptText();

}  // namespace vxq

// Puts the archive output and the DJL mailbox exchange into the message store's seams, and the
// DJL configuration into the settings load.
#pragma once

namespace vxq {

// The front ends call it once at start.
void InstallExchangeHooks();

}  // namespace vxq

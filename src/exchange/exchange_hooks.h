// Puts the archive output and the DJL mailbox exchange into the message store's seams.
#pragma once

namespace vxq {

// The front ends call it once at start.
void InstallExchangeHooks();

}  // namespace vxq

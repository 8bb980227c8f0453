// Puts the archive output and the DJL mailbox exchange into the message store's seams, and the
// DJL configuration into the settings load.
#pragma once

namespace vxq {

// The front ends call it once at start.
void InstallExchangeHooks();

// A writer's start, under the store's lock with the index loaded: what a writer killed in the
// middle of its work left behind is cleared (temporary files, a message file the index never
// got, a spool block half taken over).
void ClearInterruptedWork();

}  // namespace vxq

// The hooks of the engine: where a lower floor calls up (src/README.md), the upper floor's
// routine put in at start. Each front end calls InstallEngineHooks once, through its own
// install function (the desktop's InstallDesktopHooks, vxq's StartEngine).
#pragma once

namespace vxq {

// The store's (the program end's compaction and history rebuild) and the exchange's (the
// archive output and the DJL mailbox exchange into the message store, the DJL configuration
// into the settings load).
void InstallEngineHooks();

// A writer's start, under the store's lock with the index loaded: what a writer killed in the
// middle of its work left behind is cleared (temporary files, a message file the index never
// got, a spool block half taken over).
void ClearInterruptedWork();

}  // namespace vxq

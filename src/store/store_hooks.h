// What the store does at program end: the compaction and the rebuild of the history files.
#pragma once

namespace vxq {

// Puts both into the program end hooks; the front ends call it once at start.
void InstallStoreHooks();

}  // namespace vxq

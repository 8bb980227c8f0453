// What the store does at program end: the compaction and the rebuild of the history files.
#pragma once

namespace vxq {

// Puts both into the program end hooks (InstallEngineHooks calls it).
void InstallStoreHooks();

}  // namespace vxq

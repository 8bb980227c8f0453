/*
 * Fills the program end hooks with the store's compaction and history rebuild; nothing runs until
 * they are called.
 */
#include "store/store_hooks.h"

#include "config/startup.h"
#include "store/compaction.h"
#include "store/history_rebuild.h"

namespace vxq {

void InstallStoreHooks() {
  ProgramEndHooks& hooks = DefaultProgramEndHooks();
  hooks.compact = [] { CompactStore(); };
  hooks.rebuildHistory = [] { HistoryRebuild(); };
}

}  // namespace vxq

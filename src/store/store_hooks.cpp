/*
 * Keeps one shared instance of each of two hooks, built on first call and returned by reference,
 * and sets the program end callbacks for compaction and history rebuild.
 */
#include "store/store_hooks.h"

#include "config/startup.h"
#include "store/archive_hooks.h"
#include "store/compaction.h"
#include "store/djl_hooks.h"
#include "store/history_rebuild.h"

namespace vxq {

DjlStoreHooks& DjlHooks() {
  static DjlStoreHooks hooks;
  return hooks;
}

ServerOutFn& ServerOutHook() {
  static ServerOutFn hook;
  return hook;
}

void InstallStoreHooks() {
  ProgramEndHooks& hooks = DefaultProgramEndHooks();
  hooks.compact = [] { CompactStore(); };
  hooks.rebuildHistory = [] { HistoryRebuild(); };
}

}  // namespace vxq

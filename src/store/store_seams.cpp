/*
 * Keeps the program-wide hooks as function statics; callers test each before use.
 */
#include "store/archive_seam.h"
#include "store/djl_seam.h"

namespace vxq {

DjlStoreHooks& DjlHooks() {
  static DjlStoreHooks hooks;
  return hooks;
}

ServerOutFn& ServerOutHook() {
  static ServerOutFn hook;
  return hook;
}

}  // namespace vxq

/*
 * Plugs the exchange routines into the hooks of the store and the settings, and clears up after a
 * killed writer.
 */
#include "exchange/exchange_hooks.h"

#include "autopilot/auto_read.h"
#include "config/settings.h"
#include "exchange/djl_mailbox.h"
#include "exchange/djl_upload.h"
#include "exchange/server_out.h"
#include "exchange/spool.h"
#include "store/archive_hooks.h"
#include "store/djl_hooks.h"
#include "store/store_hooks.h"
#include "store/store_recovery.h"

namespace vxq {

void ClearInterruptedWork() {
  ClearCrashLeftovers();
  // Looks the journal's message up in the index: without the index loaded, a stored block would
  // stay in its spool file.
  FinishSpoolTakeOver();
  FinishInterruptedRead();
}

void InstallEngineHooks() {
  InstallStoreHooks();
  DjlConfigHook() = ReadDjlConfig;
  ServerOutHook() = ServerOut;
  DjlStoreHooks& djl = DjlHooks();
  djl.loadMailbox = LoadDjlMailbox;
  djl.messagePath = DjlMessagePath;
  djl.deleteRequest = DjlDeleteRequest;
  djl.upload = DjlWriteUpload;
}

}  // namespace vxq

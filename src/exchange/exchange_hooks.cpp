/*
 * Fills the function slots through which the message store and the settings load reach the
 * exchange code. This has to happen before anything calls through them.
 */
#include "exchange/exchange_hooks.h"

#include "config/settings.h"
#include "exchange/djl_mailbox.h"
#include "exchange/djl_upload.h"
#include "exchange/server_out.h"
#include "exchange/spool.h"
#include "store/archive_seam.h"
#include "store/djl_seam.h"
#include "store/store_recovery.h"

namespace vxq {

void ClearInterruptedWork() {
  ClearCrashLeftovers();
  FinishSpoolTakeOver();
}

void InstallExchangeHooks() {
  DjlConfigReader() = ReadDjlConfig;
  ServerOutHook() = ServerOut;
  // A reference, so the assignments below change the shared hooks and not a copy.
  DjlStoreHooks& djl = DjlHooks();
  djl.loadMailbox = LoadDjlMailbox;
  djl.messagePath = DjlMessagePath;
  djl.deleteRequest = DjlDeleteRequest;
  djl.upload = DjlWriteUpload;
}

}  // namespace vxq

#include "exchange/exchange_hooks.h"

#include "config/settings.h"
#include "exchange/djl_mailbox.h"
#include "exchange/djl_upload.h"
#include "exchange/server_out.h"
#include "store/archive_seam.h"
#include "store/djl_seam.h"

namespace vxq {

void InstallExchangeHooks() {
  DjlConfigReader() = ReadDjlConfig;
  ServerOutHook() = ServerOut;
  DjlStoreHooks& djl = DjlHooks();
  djl.loadMailbox = LoadDjlMailbox;
  djl.messagePath = DjlMessagePath;
  djl.deleteRequest = DjlDeleteRequest;
  djl.upload = DjlWriteUpload;
}

}  // namespace vxq

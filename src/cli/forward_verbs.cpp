// vxq forward: one forwarding exchange with the home BBS, without a window.
#include <string>

#include "autopilot/auto_timer.h"
#include "cli/verbs.h"
#include "config/settings.h"
#include "core/clock.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/state.h"
#include "forward/fwd_start.h"
#include "store/compaction.h"

namespace vxq::cli {

namespace {

const char* EndText(FwdEnd end) {
  switch (end) {
    case FwdEnd::Normal:
      return "the exchange ended normally";
    case FwdEnd::Busy:
      return "the line is in use";
    case FwdEnd::NoScript:
      return "no connect script (write one with vxq connect-script)";
    case FwdEnd::ConnectFailed:
      return "the connection failed";
    case FwdEnd::LinkFailed:
      return "the link failed before the BBS's messages were received";
    case FwdEnd::ReceiveFailed:
      return "the link failed in the middle of a received message";
    case FwdEnd::ProtocolError:
      return "the partner broke the forwarding protocol";
    case FwdEnd::Error:
      return "the exchange was ended by an error";
  }
  return "?";
}

int ForwardVerb(Invocation& inv) {
  if (WantsHelp(inv, "[--monitor] forward",
                "One forwarding exchange with the home BBS as its forwarding partner: offers "
                "every outgoing message, then takes what the BBS forwards. Exits 0 when the "
                "BBS ended the exchange normally"))
    return 0;
  if (!inv.args.empty()) {
    PrintError("usage: vxq [--settings FILE] [--monitor] forward");
    return 2;
  }
  StartEngine(inv);
  // No window timer here: the time limit ticks in the waits.
  static PollPump poll;
  static TimerPump pump(poll);
  InstallServices(nullptr, nullptr, &pump);
  // The main window offers forwarding only on the local store; in mode "DJLMB" the table
  // holds the DJL mailbox.
  if (DjlMode()) {
    PrintError("vxq forward: not in mode DJLMB");
    return 2;
  }
  // The compaction afterwards writes the index from the table: it must hold the store.
  OpenStoreForWriting();
  const FwdEnd end = FwdStart({});
  int status = end == FwdEnd::Normal ? 0 : 1;
  if (AppState().StoreChanged) {
    if (CompactStore() != 0) status = 1;
    AppState().StoreChanged = false;
  }
  if (end != FwdEnd::Normal) {
    const std::string why = RunFailureText(LastRunFailure());
    PrintError(std::string("vxq forward: ") + EndText(end) + (why.empty() ? "" : ": " + why));
  }
  return status;
}

const Verb forwardVerb("forward", "forward", "one forwarding exchange with the home BBS",
                       ForwardVerb);

}  // namespace

}  // namespace vxq::cli

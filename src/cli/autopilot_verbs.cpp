// vxq autopilot: one AutoPilot run without a window, for cron or a systemd timer.
#include "autopilot/auto_config.h"
#include "autopilot/auto_start.h"
#include "autopilot/auto_timer.h"
#include "cli/scheduled_runs.h"
#include "cli/verbs.h"
#include "core/clock.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/state.h"
#include "store/compaction.h"

namespace vxq::cli {

namespace {

int AutopilotVerb(Invocation& inv) {
  if (WantsHelp(inv, "[--monitor] autopilot",
                "One AutoPilot run, as the AutoPilot button starts it: connect, upload the "
                "outgoing messages, list, read the chosen and reserved messages, good-bye. "
                "Exits 0 after a normal end, 1 otherwise"))
    return 0;
  if (!inv.args.empty()) {
    PrintError("usage: vxq [--settings FILE] [--monitor] autopilot");
    return 2;
  }
  StartEngine(inv);
  // No window timer here: the time limit ticks in the waits, and SIGINT or SIGTERM ends the
  // run as the abort button would (the link dropped, the store compacted), naming the signal.
  InstallStoppablePumps();
  OpenStoreForWriting();
  const AutoStartResult r = StartAutoPilotRun();
  // As at the end of the program: the new statuses reach "FILE.IDX".
  int status = r == AutoStartResult::Ended ? 0 : 1;
  if (r == AutoStartResult::Failed) PrintError("vxq autopilot: " + FailureLine());
  if (r == AutoStartResult::Busy) PrintError("vxq autopilot: the line is in use");
  if (AppState().StoreChanged && CompactStore() != 0) status = 1;
  return status;
}

// The list columns and list command form of a kind of BBS, as the AutoPilot settings dialog
// writes them when the kind is chosen and OK pressed; the list range and the rest stay.
int PresetVerb(Invocation& inv) {
  if (WantsHelp(inv, "autopilot-preset KIND",
                "Writes the list columns and the list command form of a kind of BBS (RLI/DJL, "
                "FBB, FBB 7, FOS, MSYS) to the AutoPilot settings, as the AutoPilot settings "
                "dialog does when the kind is chosen"))
    return 0;
  std::string kind;
  for (const std::string& word : inv.args) kind += (kind.empty() ? "" : " ") + word;
  if (!FindAutoPreset(kind)) {
    std::string kinds;
    for (const AutoPreset& p : AutoPresets())
      if (FindAutoPreset(p.kind)) kinds += std::string(kinds.empty() ? "" : ", ") + p.kind;
    PrintError("usage: vxq [--settings FILE] autopilot-preset KIND (one of " + kinds + ")");
    return 2;
  }
  StartEngine(inv);
  AutoConfig config = LoadAutoConfig();
  config.rbbs = kind;
  ApplyAutoPreset(config, kind);
  if (const WriteResult written = SaveAutoColumns(config); !written) {
    PrintError("vxq autopilot-preset: " + written.Message());
    return 1;
  }
  Print("RBBS=" + kind + " ToFieldColum=" + config.toColumn + " AtbbsColum=" + config.atBbsColumn +
        " CallColum=" + config.fromColumn + " TitleColum=" + config.titleColumn +
        " ListCommand=" + std::to_string(ListCommandFor(config)));
  return 0;
}

Verb autopilot("autopilot", "autopilot", "one AutoPilot run (exit 0 after a normal end)",
               AutopilotVerb);
Verb preset("autopilot-preset", "autopilot-preset KIND",
            "set the list columns of a kind of BBS (FBB 7, FBB, RLI/DJL, ...)", PresetVerb);

}  // namespace

}  // namespace vxq::cli

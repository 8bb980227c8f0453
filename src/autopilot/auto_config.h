// The AutoPilot settings as the settings dialog and its options dialog edit them: the kinds of
// BBS with the list columns and list command form each one uses, what the dialogs show when
// they open and what their OK writes.
#pragma once

#include <span>
#include <string>

#include "core/write_result.h"

namespace vxq {

inline constexpr const char* kOtherBbsKind = "Other";

// The columns (counted from 1) and the list command form of one kind of BBS. Form 0 is
// "L xxxx yyyy", form 1 "L xxxx-yyyy".
struct AutoPreset {
  const char* kind;
  int toColumn;
  int atBbsColumn;
  int fromColumn;
  int titleColumn;
  int listCommand;
  bool formFixed;  // OK writes this form whatever option the user chose
  int sizeColumn;  // where the list gives a message's size; 0: it does not
};

// The kinds in the order the dialog offers them; "Other" (no preset) is the last.
std::span<const AutoPreset> AutoPresets();
// The preset of a kind; null for "Other" and any unknown kind.
const AutoPreset* FindAutoPreset(const std::string& kind);

// The settings dialog's boxes, as texts (the dialog writes what was typed).
struct AutoConfig {
  std::string rbbs = "RLI/DJL";
  std::string toColumn = "17";
  std::string atBbsColumn = "31";
  std::string fromColumn = "24";
  std::string titleColumn = "48";
  int listCommand = 0;           // the option chosen in the dialog
  std::string sizeColumn = "0";  // no box of its own: the kind's preset sets it
  std::string listNum = "1000";
  std::string listCount = "50";
  std::string titlePrompt;
  std::string readCommand;
  // The BBS's lowest message number as a run learnt it, 0 while unknown: the dialog warns when
  // the list would start below it.
  long bbsLowest = 0;
};

// What the settings dialog shows when it opens: the stored values with the dialog's own
// defaults (they differ from the run's), the title prompt and read command of the program.
AutoConfig LoadAutoConfig();
// The box values with a kind's preset applied; "Other" leaves them as they are.
void ApplyAutoPreset(AutoConfig& config, const std::string& kind);
// The `ListCommand` that OK writes: a kind with a fixed form writes it, any other kind the
// option chosen.
int ListCommandFor(const AutoConfig& config);
// The kind, its columns and the list command form only (`vxq autopilot-preset`).
[[nodiscard]] WriteResult SaveAutoColumns(const AutoConfig& config);
// OK: every key of the dialog written in one piece, then the program's title prompt and read
// command set. When the settings file cannot be written nothing changes.
[[nodiscard]] WriteResult SaveAutoConfig(const AutoConfig& config);

// The options dialog.
struct AutoOptions {
  bool sysopMode = false;
  bool mailKill = true;
  std::string timeLimit = "-1";
};
// The stored switches and the program's time limit.
AutoOptions LoadAutoOptions();
// OK: `MailKill`, `SysopMode` and `TimeLimit` written; the program's time limit is taken from
// the file only at the next settings load.
[[nodiscard]] WriteResult SaveAutoOptions(const AutoOptions& options);

}  // namespace vxq

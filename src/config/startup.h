// The engine side of program start and end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/win_pos.h"

namespace vxq {

// The settings file for a command line: the program directory's "VXQNEWS.INI" when it is
// empty, otherwise the whole command line (its words joined by blanks).
std::string SettingsPathFor(const std::string& programDir,
                            const std::vector<std::string>& commandLine);

// Why the settings file cannot be used ("" when it can, or does not exist yet: a first
// start): a file that cannot be read, or one far larger than any settings file (a device).
std::string SettingsFileProblem(const std::string& path);

// Fixes the program directory (created when missing) and makes it the current directory, as
// a program started from its icon ran in its own folder. Front ends call it first of all, so
// even the trace line of the start lands there.
std::string EnterProgramDir();

// Initialises the program-wide state: program directory (created, made current), build
// text, flags, settings path. Then the first-start check: returns true for a first start
// (no call sign set; the caller greets the user and opens the setup dialog), otherwise loads
// the settings and returns false.
bool VXQNEWSInit(const std::vector<std::string>& commandLine, const std::string& programDir = "");

// The greeting of a first start.
std::string FirstStartGreeting();

// What the program end routine needs from the store and the main window.
struct ProgramEndHooks {
  std::function<void()> compact;         // compaction with its progress window
  std::function<void()> rebuildHistory;  // rebuild of the address and BID files
  bool mainWindowMinimised = false;
  WinPos mainWindowPos;
};

// The hooks the store installs (compaction and rebuild); the main window adds its geometry.
ProgramEndHooks& DefaultProgramEndHooks();

// The program end, in this order: the size check of "LOG.TXT", the compaction and the
// question of the history rebuild when the store changed, the main window's geometry. The
// caller then ends the program.
void ProgramEnd(const ProgramEndHooks& hooks);

inline constexpr long kLogSizeLimit = 1000000;

}  // namespace vxq

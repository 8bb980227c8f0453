// Program-wide state and flags shared by the subsystems.
#pragma once

#include <string>

#include "core/run_failure.h"

namespace vxq {

inline constexpr const char* kProductVersion = "VXQ-NEWS for Windows Version 4.5 ";
inline constexpr const char* kAboutVersion = "VXQ-NEWS for Windows V4.5";
inline constexpr const char* kBoxTitle = "VXQ-NEWS";
inline constexpr const char* kAppTitle = "VXQ-NEWS for Windows";
inline constexpr const char* kSettingsFileName = "VXQNEWS.INI";

struct ProgramState {
  std::string ProgramDir;  // the program directory, without a trailing separator
  std::string BuildText = "(Build 240)";
  std::string SettingsPath;
  bool IndexLoaded = false;
  bool StoreChanged = false;
  bool InComm = false;
  int LanguageEnglish = 0;
  int MainWindowState = 0;
  bool TraceOn = false;
  // Serial link and terminal.
  bool ComOpen = false;  // the serial-port-open flag
  bool ComActive = false;
  bool TermBusy = false;
  // True only while the first start's setup runs: both ways out of the setup dialog then
  // end the program.
  bool FirstStart = false;
  // Composing: the type the editor stores ("B" bulletin, "P" mail), whether it holds a
  // re-edited message (and which one), and the mark put in front of quoted lines.
  std::string ComposeType = "B";
  bool ReEdit = false;
  long ReEditNumber = 0;
  std::string QuoteMark = ">";
  // Why the last communication run failed (core/run_failure.h).
  RunFailure LastFailure;
  std::string LastBbsLine;        // the last line received from the BBS in this run
  bool LastBbsLineWhole = false;  // ... and it ended with a line end (not a fragment)
  std::string LastLineDown;       // why the line went down in this run (a hang-up), or ""
};

ProgramState& AppState();

// Texts in both languages: picks by LanguageEnglish and returns engine bytes (CP932). Both
// arguments are UTF-8 literals.
std::string Bilingual(const char* japanese, const char* english);

}  // namespace vxq

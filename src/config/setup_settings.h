// The station settings as the setup dialog shows and edits them: its lists, the choice each
// stored value selects, and what its OK writes.
#pragma once

#include <string>
#include <vector>

#include "core/write_result.h"

namespace vxq {

// The fields of the dialog, as the user left them. A choice of -1 is no option chosen.
struct SetupForm {
  std::string myCall;
  std::string homeRbbs;
  std::string myName;
  std::string timeZone;    // the text of the chosen list entry
  bool tnc = false;        // optLink 0 ("TNC"), otherwise the direct line
  std::string baud;        // the text of the chosen list entry
  int port = -1;           // optPort: 0 to 3 for COM1 to COM4
  std::string device;      // `Device`: a device path, tcp:, agw:, kiss: (link_device.h) or ""
  int flow = 0;            // optFlow: 0 hardware, 1 software
  std::string sendDelay;   // the box as typed
  std::string rcvTimeOut;  // the texts of the chosen list entries
  std::string sendTimeOut;
  int mode = -1;  // optMode: 0 "FWD", 1 "AUTO", 2 "DJLMB", 3 "ATERM"
  std::string msgDir;
  std::string editor;
  int language = 0;  // `Language`: 0 Japanese, 1 English; it takes effect at once
};

// The lists of the dialog, in their order.
const std::vector<std::string>& BaudList();
const std::vector<std::string>& TimeZoneList();
const std::vector<std::string>& TimeOutList();

// The entry a stored value selects. Speed: the equal entry, "9600" for any other value.
// Time zone: the entry of the hours in its first three characters ("-0900" for "-09xx"); a
// value beyond twelve hours is its own entry (the list gets it), so OK keeps it. Time-outs:
// entry n - 1 for n minutes; a value outside 1 to 30 is its own entry as well.
std::string BaudChoice(const std::string& baud);
std::string TimeZoneChoice(const std::string& timeZone);
std::string TimeOutChoice(int minutes);

// The dialog as the settings record fills it.
SetupForm CurrentSetup();

// OK: section Config is written in one piece and then the record takes the new values (the
// message directory only at the next start). When the file cannot be written nothing is
// written and the record stays as it was.
[[nodiscard]] WriteResult SaveSetup(const SetupForm& form);

// The notice after OK: a change of the directory waits for the next start, the language
// changes at once.
std::string SetupNoticeText();

// A path for the editor box: quoted when it holds a blank, since the editor setting is a
// command line (program and arguments).
std::string EditorCommandFor(const std::string& path);

}  // namespace vxq

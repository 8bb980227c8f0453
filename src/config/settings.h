// Loading the settings file into the settings record (core/settings_record.h), and what the
// setup dialog and `vxq settings` show of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/settings_record.h"

namespace vxq {

// The record as it is when the file has none of the keys: the host defaults filled in (paths
// under the program directory, the editor from $VISUAL or $EDITOR, the font names).
Settings DefaultSettings();

// One key of the file as the loader reads it, with its value in AppSettings() as text.
struct SettingItem {
  std::string section;
  std::string key;
  std::string value;
};
// Every key the loader reads, grouped by section, with the values of AppSettings().
std::vector<SettingItem> SettingItems();

// Reads the settings file into AppSettings(). In mode "DJLMB" the load then calls
// DjlConfigHook(). With `showDialog` (the setup dialog's menu entry, the first start) the
// message directory, the user-file directory and the language keep the values in use, which
// change only at the next start, and the load ends by showing the setup dialog
// (SetupDialogHook).
void LoadSettings(bool showDialog = false);
// How the windows show the setup dialog, modally; empty without windows.
std::function<void()>& SetupDialogHook();
// Reads the DJL mailbox configuration after a load in mode "DJLMB"; the mailbox exchange
// installs it with its other hooks (empty: nothing is read).
std::function<void()>& DjlConfigHook();

// The schedule time list for hand-edited hours; always ends, at most 25 entries.
std::vector<std::string> BuildSchedule(const std::string& startHour, const std::string& endHour,
                                       const std::string& minutes);

}  // namespace vxq

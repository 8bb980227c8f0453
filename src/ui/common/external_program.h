// Starting the outside programs the settings name (text editor, HTML editor, web browser):
// never through a shell.
#pragma once

#include <string>

namespace vxq::ui {

// Starts the program of a setting (engine bytes; words after the program are its arguments,
// split as a shell would split them) with `file` as one more argument, without waiting.
// False when the setting is empty or the program cannot be started.
bool StartExternal(const std::string& setting, const std::string& file);
// Opens the file in the web browser of the settings (`WEBBrowser`); says so when it cannot.
bool OpenInWebBrowser(const std::string& file);

// Which setting names an outside program: where the user sets another one.
enum class ProgramSetting { Editor, HTMLEditor, WEBBrowser };
// The lines that follow "... cannot be started": why (nothing set, the program not found,
// and for xdg-open the package that brings it) and where to set another program. Starts
// with CR LF.
std::string NotStartedHelp(const std::string& setting, ProgramSetting where);

}  // namespace vxq::ui

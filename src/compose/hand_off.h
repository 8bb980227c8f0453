// The files handed to outside programs: the editor's work file for the external text editor
// and the HTML editor, and the page the viewer hands to the web browser.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace vxq {

// The work file of an editor opened at `localTime`: "hhmmss.HTM".
std::string WorkFileName(const std::tm& localTime);

// Lines wrapped in "<HTML>" ... "</HTML>", "<BR>" after each line outside an HTML part of
// their own. `foldCase` compares the "<HTML>" and "</HTML>" lines in upper case.
std::string HtmlPage(const std::vector<std::string>& lines, bool foldCase);

// For the external text editor: the editor text goes in front of what the work file holds.
// False when the work file cannot be written.
bool PrependToWorkFile(const std::string& workFile, const std::string& text);
// For the HTML editor: "READhtml.TXT" gets the editor text and the work file's lines, and
// the work file becomes their HTML page. False when a file cannot be written.
bool WorkFileToHtml(const std::string& workFile, const std::string& text);
// For the web browser: "READ.HTM" from "READhtml.TXT" (the last message shown). Returns the
// page's path, empty when it cannot be written.
std::string WriteBrowserPage();
// The raw text of the message shown, as "READhtml.TXT".
bool WriteViewedRaw(const std::string& raw);

// The user's choice when a file to save exists.
enum class FileExistChoice { Cancel = 0, Overwrite = 1, Add = 2 };
// Writes the text and CR LF to the file, new or at its end. False when it cannot.
bool SaveText(const std::string& path, const std::string& text, bool add);

}  // namespace vxq

// Appending one line to a text file of CR LF lines without ever gluing it to a cut line.
#pragma once

#include <string>

namespace vxq {

// Appends `line` and CR LF to `path` (created when missing). A last line left without its
// end (a crash, a hand edit) is closed first; a write that fails is cut off again, leaving
// the file as it was. Returns 0 or the error number.
int AppendWholeLine(const std::string& path, const std::string& line);

// Creates an empty file unless one exists. False (errno set) when it cannot be made.
bool CreateEmptyFile(const std::string& path);

}  // namespace vxq

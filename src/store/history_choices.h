// The choices of the main window's pattern boxes: "*", then the values of a history file.
#pragma once

#include <string>
#include <vector>

namespace vxq {

// "*" followed by the non-empty lines of the history file `name` in the user-file directory.
// A file that cannot be read is created first, empty or holding `seed` as its one line (the
// own call sign for "CALL.DAT").
std::vector<std::string> HistoryChoices(const std::string& name, const std::string& seed = "");

}  // namespace vxq

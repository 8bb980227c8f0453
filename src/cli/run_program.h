// Starting another program from `vxq`: an argument list, never a shell.
#pragma once

#include <string>
#include <vector>

namespace vxq::cli {

// Splits a program setting into words as a shell would: blanks separate, single and double
// quotes group, a backslash takes the next character as it is. No expansion of any kind.
std::vector<std::string> SplitWords(const std::string& text);

// Runs the program (looked up in PATH) with the arguments and waits for it. The exit status,
// or -1 when it could not be started (errno set).
int RunAndWait(const std::vector<std::string>& argv);

}  // namespace vxq::cli

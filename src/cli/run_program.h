// Starting another program from `vxq`: an argument list, never a shell.
#pragma once

#include <string>
#include <vector>

namespace vxq::cli {

// Splits a program setting into words as a shell would: blanks separate, single and double
// quotes group, a backslash takes the next character as it is. No expansion of any kind.
std::vector<std::string> SplitWords(const std::string& text);

// How a program started by RunAndWait ended.
struct ProgramEnd {
  int status = -1;  // its exit status; -1 when it could not be started (errno set)
  int signal = 0;   // the signal that ended it (status then 128 + signal)
};

// Runs the program (looked up in PATH) with the arguments and waits for it.
ProgramEnd RunAndWait(const std::vector<std::string>& argv);

}  // namespace vxq::cli

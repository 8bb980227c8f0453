// "CONNECT.VXQ": the user's connect script, steps of two lines each (kind "S" or "R", then the
// text to send or the text the awaited line must contain).
#pragma once

#include <string>
#include <vector>

#include "core/write_result.h"

namespace vxq {

inline constexpr const char* kConnectScriptName = "CONNECT.VXQ";
inline constexpr int kConnectScriptRows = 8;  // the settings dialog's rows

struct ConnectStep {
  std::string kind;  // "R" receives; any other kind sends
  std::string text;
  bool Receives() const { return kind == "R"; }
};

struct ConnectScript {
  std::vector<ConnectStep> steps;  // up to the first step with empty text
  bool truncated = false;          // a kind line without its text line at the end
};

// Reads the script's steps in file order, stopping at the first empty text.
ConnectScript ParseConnectScript(const std::string& bytes);
// False when the file cannot be read.
bool ReadConnectScript(const std::string& path, ConnectScript& script);

// Writes at most eight steps, up to the first with empty text, readable and writable by its
// owner only: a login script holds a password.
[[nodiscard]] WriteResult WriteConnectScript(const std::string& path,
                                             const std::vector<ConnectStep>& steps);

// Whether a receive step waits for a password prompt, so that the send step after it is
// shown and logged masked.
bool AsksPassword(const ConnectStep& step);
inline constexpr const char* kMaskedText = "********";

}  // namespace vxq

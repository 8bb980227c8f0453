// Loading the index into the message table: limits, progress and the missing directory.
#pragma once

#include <string>

namespace vxq {

inline constexpr int kIndexWarnCount = 2000;  // the user is told to delete old messages
inline constexpr int kIndexMaxCount = 2520;   // the load stops here

// Fills the message table once per run: from "FILE.IDX" in modes "FWD" and "AUTO", from the
// DJL mailbox in mode "DJLMB". Sets `IndexLoaded`. The engine reports progress fractions
// through the user interface when `showProgress`.
void IndexLoad(bool showProgress);
// Loads the index if this run has not loaded it yet.
void EnsureIndexLoaded();
// The load from "FILE.IDX". Ends the program when the user declines to create a missing
// message directory, and after reporting any other error.
void FileCSVLoad(bool showProgress);

// Asks to create a missing message directory and creates it; ends the program when the user
// declines or it cannot be made.
void EnsureMessageDirectory();

// Creates every missing level of a directory path; shows the failure message and returns
// false when a level cannot be made.
bool MakeDirectory(const std::string& path);

// The texts of the load, in the current language (engine bytes).
std::string IndexWarnText();
std::string IndexFullText();
std::string MissingDirectoryText(const std::string& dir);
std::string MakeDirectoryFailedText(const std::string& path);

}  // namespace vxq

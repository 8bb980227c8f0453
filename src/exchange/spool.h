// The spool directory: other programs drop files of messages in upload form there, and the
// system takes them over into its store as messages to send.
#pragma once

#include <string>
#include <vector>

#include "core/write_result.h"

namespace vxq {

inline constexpr const char* kSpoolWorkFile = "SPOOLOUT.TXT";

// Takes over one file: each block (send command, title, text, "/EX") is stored, as the user's
// own posting when `spoolup` is -1, otherwise with the sender and BID of its command. True
// when the whole file was taken over and deleted. A line where a block should start that is
// not a send command ends the file: the blocks before it are kept and the file is deleted. A
// store failure or a file that ends inside a block keeps the file for the next attempt, with
// the blocks already stored taken out of it, so no block is ever stored twice.
bool ProcessSpoolFile(const std::string& path);

// The take-over journal in the message directory (see FinishSpoolTakeOver).
inline constexpr const char* kSpoolJournalName = "SPOOL.JNL";

// A writer's start, with the index loaded: finishes the take-over of a block that a killed
// writer left half done. A block that reached the store is taken out of its spool file; one
// that did not stays in it for the next take-over. Then the journal is removed.
void FinishSpoolTakeOver();

// The files the spool directory holds now, by name; none when it may not be used as one
// (it is the program, message or user-file directory) or does not exist.
std::vector<std::string> SpoolFiles();

// The scheduler's once-a-minute call: the first file of the spool directory.
void SpoolTick();
// The menu's call (and `vxq spool`): every file of the spool directory. The number of files
// taken over whole.
int SpoolOutAll();

// The spool dialog's check of a new directory: the refusal text, or "" when it may be used.
std::string SpoolDirectoryRefusal(const std::string& dir);
// The spool dialog's OK after the check: `spooldir` and `spoolup` written and taken into the
// settings; nothing changes when the settings file cannot be written.
[[nodiscard]] WriteResult SaveSpoolSettings(const std::string& dir, bool ownPostings);

}  // namespace vxq

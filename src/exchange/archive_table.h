// The archive table "SERVER.VXQ": pairs of lines, the output file and then the To, @BBS and
// sender patterns separated by commas.
#pragma once

#include <string>
#include <vector>

#include "core/write_result.h"

namespace vxq {

inline constexpr const char* kServerFileName = "SERVER.VXQ";

struct ArchiveEntry {
  std::string outputFile;
  std::string toPattern;
  std::string atBbsPattern;
  std::string fromPattern;

  bool Complete() const {
    return !outputFile.empty() && !toPattern.empty() && !atBbsPattern.empty() &&
           !fromPattern.empty();
  }
  bool operator==(const ArchiveEntry&) const = default;
};

// The entries of the file text in order; a missing line or pattern gives an empty field.
std::vector<ArchiveEntry> ParseArchiveTable(const std::string& text);
// The file text of the complete entries, in order.
std::string FormatArchiveTable(const std::vector<ArchiveEntry>& entries);

// The table in the user-file directory; empty when there is no file.
std::vector<ArchiveEntry> LoadArchiveTable();
// The settings dialog's OK: the file written anew with the complete entries, then the switch
// written and taken into the settings; when either cannot be written both stay as they were.
[[nodiscard]] WriteResult SaveArchiveSettings(bool enable, const std::vector<ArchiveEntry>& entries);

// The add dialog's checks: the entry in upper case when it may be added, otherwise nothing
// and the reason in `why` (the text to show).
bool CheckArchiveAdd(const std::vector<ArchiveEntry>& table, ArchiveEntry& entry, std::string& why);

}  // namespace vxq

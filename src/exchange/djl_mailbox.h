// The mailbox of a DJL BBS on the same machine: its configuration "DJL.MB", its index
// "MAIL.MB" of 512-byte records, and where it keeps the message texts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/message_entry.h"

namespace vxq {

inline constexpr const char* kDjlConfigName = "DJL.MB";
inline constexpr const char* kDjlIndexName = "MAIL.MB";
inline constexpr size_t kDjlRecordSize = 512;
inline constexpr int kDjlMaxRecords = 2519;  // the load stops after this many records
inline constexpr uint8_t kDjlDeletedBit = 4;

// Where the fields of a record stand (offset, length); the other bytes are DJL's own.
struct DjlField {
  size_t offset;
  size_t length;
};
inline constexpr size_t kDjlNumberOffset = 4;  // unsigned 16-bit, low byte first
inline constexpr size_t kDjlSizeOffset = 6;    // unsigned 16-bit, low byte first
inline constexpr size_t kDjlTypeOffset = 8;
inline constexpr size_t kDjlStatusOffset = 9;
inline constexpr DjlField kDjlTo{10, 7};
inline constexpr DjlField kDjlFrom{17, 7};
inline constexpr DjlField kDjlAtBbs{24, 7};
inline constexpr DjlField kDjlDate{31, 7};
inline constexpr DjlField kDjlTime{38, 5};
inline constexpr DjlField kDjlTitle{52, 81};
inline constexpr DjlField kDjlBid{146, 13};

struct DjlRecord {
  unsigned number = 0;
  unsigned size = 0;
  char type = 0;
  uint8_t status = 0;
  std::string to, from, atBbs, date, time, title, bid;

  bool Deleted() const { return (status & kDjlDeletedBit) != 0; }
};

// One record as DJL wrote it. Nothing when `bytes` is not a whole record. Every text field
// ends at its first NUL or at the end of its place, whichever comes first; a Shift-JIS lead
// byte cut off from its second byte is dropped, and TAB, CR and LF never get through.
std::optional<DjlRecord> ParseDjlRecord(std::string_view bytes);

// The message list entry of a record: number, "TXT", "NON", the type and "F", and the fields.
MessageEntry DjlEntry(const DjlRecord& record);

// The entries of a whole "MAIL.MB", oldest first: record 1 and a trailing part record are
// skipped, as are deleted records and records numbered 0. At most the newest 2519 records are
// read; `full` tells that the limit stopped the reading. `step` (when set) runs after each
// record with the fraction done.
struct DjlListing {
  std::vector<MessageEntry> entries;
  bool full = false;
};
DjlListing ReadDjlIndex(std::string_view data,
                        const std::function<void(double fraction)>& step = {});

// The subdirectory flag from the text of "DJL.MB": the first character of the 13th line after
// the second "*** EOF" line is "Y" or "y". Nothing when the file has fewer lines.
std::optional<bool> DjlSubdirectoryFlag(std::string_view text);

// Reads "DJL.MB" in `djldir` and sets the subdirectory flag; on a failure it is reported and
// the flag keeps its value.
void ReadDjlConfig();

// Fills the message table from "MAIL.MB": at startup and at a full reload with the progress
// display, from the main window's reload without. A missing index asks whether to set the
// directories (the program ends after the setup, and at startup also when the user says No).
void LoadDjlMailbox(bool showProgress);

// The text file of a mailbox message: djldir and the number, or with the subdirectory flag
// djldir, "MAIL" and the last digit of the number, then the number.
std::string DjlMessagePath(const std::string& number);

// The texts of the mailbox exchange (engine bytes).
std::string DjlConfigFailedText();
std::string DjlIndexMissingText();
// Its first sentence, without the question: for a program that cannot ask.
std::string DjlIndexMissingFact();
std::string DjlIndexFullText();
// The message when "MAIL.MB" is there but cannot be read.
std::string DjlDirectoryMissingText();

}  // namespace vxq

// The columns at which the fields of a BBS list line start, and the cuts made with them.
// Columns count from 1; a BBS kind has its own set (the AutoPilot settings propose them).
#pragma once

#include <string>
#include <string_view>

namespace vxq {

struct ListColumns {
  int ToFieldColum = 17;
  int AtbbsColum = 24;
  int CallColum = 31;
  int TitleColum = 48;
};

// The columns of the current run.
ListColumns& Columns();
// Loads the columns from the settings file; called at the start of every run.
void SetSerchPos();

// The message number a list line begins with: blanks skipped, then (with `sign`) an optional
// sign, then decimal digits. 0 for header, trailer and empty lines. Absurdly long digit runs
// (a garbled line) are held at a large value instead of overflowing.
long LeadingNumber(std::string_view line, bool sign = true);

// The text from `column` (counted from 1) up to, not including, the first of `stops`; the
// rest of the text when no stop follows. Empty when the column lies past the end.
std::string_view FieldAt(std::string_view line, int column, std::string_view stops);
// Whether one of `stops` stands at or after `column`.
bool FieldClosed(std::string_view line, int column, std::string_view stops);

// The line without its line end (CR, LF and what follows the first of them).
std::string_view LineBody(std::string_view line);

}  // namespace vxq

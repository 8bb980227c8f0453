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
  int SizeColum = 0;  // where the message's size starts (blanks before it skipped); 0: none
};

// The columns of the current run.
ListColumns& Columns();
// Loads the columns from the settings file; called at the start of every run.
void SetSerchPos();

// The message number a list line begins with: blanks skipped, then (with `sign`) an optional
// sign, then decimal digits. 0 for header, trailer and empty lines. Absurdly long digit runs
// (a garbled line) are held at a large value instead of overflowing.
long LeadingNumber(std::string_view line, bool sign = true);

// The four fields of a list line, cut at the configured columns. A field wider than its
// column pushes the rest of the line over: FBB writes a size of 100 000 bytes or more one
// column wider ("101    B$L  113600 ALL   @WW     JA1DEF ..."). Where the word before a
// column runs into it, the field starts after the blank that ends that word, and the fields
// after it move by as much, so that such a line gives the fields of an unshifted one. Fields
// that abut without a blank (a To that fills its column) are cut at the column as written.
struct ListFields {
  std::string_view to;     // up to a blank or "@"
  std::string_view atBbs;  // up to a blank
  std::string_view from;   // up to a blank
  std::string_view title;  // up to CR, or to the end of the text
  // @BBS and From end in a blank and the title in a CR: the line was not cut short.
  bool whole = false;
};
ListFields CutListLine(std::string_view line, const ListColumns& columns);

// The size a list line gives its message (a reserved line's "-" mark skipped), or -1 when the
// kind lists no size or the line holds no number there.
long ListedSize(std::string_view line, const ListColumns& columns);

// The line without its line end (CR, LF and what follows the first of them).
std::string_view LineBody(std::string_view line);

}  // namespace vxq

// Small text helpers of the message store. Text is engine bytes (CP932).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vxq {

// Leading and trailing blanks removed.
std::string Trim(std::string_view text);
// ASCII letters in upper case; other bytes (Shift-JIS included) unchanged.
std::string UpperAscii(std::string_view text);
// Text from outside made safe for one index field or history line: CR, LF and NUL removed,
// and TAB too unless `keepTab` (only the title, the last field of a line, may hold one).
std::string CleanField(std::string_view text, bool keepTab = false);
// The numeric value of the leading digits after leading blanks ("00123x" is 123, "" is 0).
long NumberValue(std::string_view text);
// A message number as the store writes it, the only text a message file is ever named by:
// decimal, 1 to 32767, no sign, blank or leading zero.
bool ValidMessageNumber(std::string_view text);
// A type and status code the store knows: a type letter A to Z, then "$", "F" or a blank,
// then optionally "K" (deleted) or "H" (held).
bool KnownStatusCode(std::string_view code);
// Lines ending in CR LF, CR or LF; a last line without an ending counts, an ending at the very
// end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// Appends the lines of a file to `out`, each ending in CR LF; false when it cannot be read.
bool AppendLinesOf(const std::string& path, std::string& out);

}  // namespace vxq

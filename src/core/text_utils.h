// Small shared text routines. Text is engine bytes (CP932).
#pragma once

#include <string>
#include <string_view>

namespace vxq {

// Every blank removed; ends at the first NUL.
std::string SpaceCut(std::string_view text);
// The text before the first NUL.
std::string NulCut(std::string_view text);
// The text without trailing NULs.
std::string NulTrim(std::string_view text);
// Upper case for the ASCII letters; the trail byte of a double-byte character (which may fall
// in 'a'..'z') is left alone.
std::string SjisUpper(std::string_view text);
// True for a CP932 lead byte (0x81-0x9F, 0xE0-0xFC).
bool IsKanjiLead(int code);
// Day number of a yymmdd date (day 1 is 1 January 1990); -1 when not a date.
int DayCount(std::string_view yymmdd);
// The subject of a reply: "RE:" and the subject without its earlier reply prefixes.
std::string ReplySubject(const std::string& subject);
// The number of a numbered reply prefix ("2:" in "RE2:"), or -1.
int ReNumberParse(std::string_view fromFirstDigit);
// Removes a lead byte left without its trail byte before a final CR LF.
std::string LeadByteFix(const std::string& text);

}  // namespace vxq

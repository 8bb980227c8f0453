// Conversions between the engine's CP932 bytes and UTF-8 (sources, windows, terminals).
#pragma once

#include <string>
#include <string_view>

namespace vxq {

// UTF-8 to CP932. Characters with no CP932 form become "?". The look-alike pairs that differ
// between Unicode mappings (WAVE DASH and FULLWIDTH TILDE, ...) are folded to the CP932 ones.
std::string ToSjis(std::string_view utf8);
// The first character of the UTF-8 text that CP932 cannot hold (an emoji, a rare kanji), as
// UTF-8; empty when the whole text converts.
std::string FirstNonSjis(std::string_view utf8);
// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view text);
// CP932 to UTF-8; bytes that are not valid CP932 become U+FFFD.
std::string ToUtf8(std::string_view cp932);
// Converts with iconv. An input unit that cannot be converted becomes `replacement` and is
// skipped; `unitLength` gives the length of the unit at the start of the rest of the input.
std::string IconvConvert(const char* to, const char* from, std::string_view in,
                         std::string_view replacement, size_t (*unitLength)(std::string_view));
// CP932 to the encoding of the current locale (for terminal output).
std::string ToLocale(std::string_view cp932);
// The current locale's encoding to CP932 (for command-line arguments).
std::string FromLocale(std::string_view text);

}  // namespace vxq

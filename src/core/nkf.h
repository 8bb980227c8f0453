// Japanese code conversion: JIS (ISO-2022-JP), EUC-JP or Shift-JIS text to Shift-JIS (CP932).
#pragma once

#include <string>
#include <string_view>

namespace vxq {

enum class JapaneseCode { Ascii, Jis, Euc, ShiftJis };

// The code the text is written in (ASCII when it has no byte above 0x7F and no escape).
JapaneseCode DetectJapaneseCode(std::string_view text);
// The text in CP932, of any length.
std::string NkfToSjis(std::string_view text);

}  // namespace vxq

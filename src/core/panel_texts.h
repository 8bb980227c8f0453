// The operation panel's step texts of the runs ("オートパイロット コネクト中"), in the interface
// language: one table of their English words.
#pragma once

#include <string>

namespace vxq {

// A step text (a UTF-8 literal) as engine bytes: its English words when the English interface
// is chosen and the table has them, else the Japanese.
std::string PanelText(const char* japanese);

}  // namespace vxq

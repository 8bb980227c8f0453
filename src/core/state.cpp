/*
 * Holds the single program state, created on first use; LanguageEnglish equal to 1 selects
 * English, anything else Japanese.
 */
#include "core/state.h"

#include "core/sjis.h"

namespace vxq {

ProgramState& AppState() {
  static ProgramState state;
  return state;
}

std::string Bilingual(const char* japanese, const char* english) {
  return AppState().LanguageEnglish == 1 ? ToSjis(english) : ToSjis(japanese);
}

}  // namespace vxq

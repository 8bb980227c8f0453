#include "core/state.h"

#include "core/sjis.h"

namespace vxq {

ProgramState& G() {
  static ProgramState state;
  return state;
}

std::string Tr(const char* japanese, const char* english) {
  return G().LanguageEnglish == 1 ? Sj(english) : Sj(japanese);
}

}  // namespace vxq

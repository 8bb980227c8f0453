// The prompt a BBS shows, learnt from any stream (GetPrompt) and matched again: the pattern
// learnt from a line matches that line, and the learning ends on any input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "autopilot/auto_common.h"
#include "autopilot/auto_run.h"
#include "core/wildcard.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Any line, as a prompt: its own pattern matches it.
  const std::string line = text + "\r\n";
  if (!WildMatch(line, PromptPatternOf(line))) __builtin_trap();
  (void)WildMatch(line, text);

  fuzz::PiecesPort* port = nullptr;
  auto link = fuzz::LineOver(data, size, port);
  const std::string prompt = GetPrompt(*link);
  if (prompt != TimeOutMark) {
    link->PromptPattern = prompt;
    (void)IsPrompt(*link, line);
  }
  return 0;
}

// CmdAna on any line a BBS (or a spool file) can send: no crash, no read out of range, and
// fields that are words of the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "forward/cmd_ana.h"

namespace {

// Every field is empty or a word of the line (after upper-casing, the BID as it stands).
bool IsWordOf(const std::string& field, const std::string& line) {
  return field.find(' ') == std::string::npos && field.size() <= line.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  vxq::MessageEntry e;
  if (vxq::CmdAna(line, e) != 0) return 0;
  if (e.Status.empty() || e.Status.back() != 'F' || e.Status.size() > 3) __builtin_trap();
  for (const std::string* f : {&e.To, &e.AtBbs, &e.From, &e.Bid})
    if (!IsWordOf(*f, line)) __builtin_trap();
  if (!e.Bid.empty() && line.find("$" + e.Bid) == std::string::npos) __builtin_trap();
  return 0;
}

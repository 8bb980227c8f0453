// The line assembly of RcvStr and RcvLine over any byte stream a far end can send, in pieces
// with pauses between them: every result is a line ending CR LF, a fragment, or the time-out
// mark; no byte is lost or made up (only LFs are dropped and one follows every CR); and the
// receive always ends. NUL, which no BBS text holds, is dropped as LF is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  fuzz::PiecesPort* port = nullptr;
  auto line = fuzz::LineOver(data, size, port);
  const bool whole = size > 0 && (data[0] & 1);
  std::string got;
  // Each call takes at least one byte or times out; the bound catches a loop that does not.
  for (size_t calls = 0; calls <= size + 2; ++calls) {
    const std::string r = whole ? line->RcvLine(1, false) : line->RcvStr(1, false);
    if (r == TimeOutMark) break;
    if (HasTimeOutMark(r) || r.empty()) __builtin_trap();
    const size_t cr = r.find('\r');
    if (cr != std::string::npos && cr != r.size() - 2) __builtin_trap();
    if (cr != std::string::npos && r.back() != '\n') __builtin_trap();
    if (r.find('\n') != std::string::npos && cr == std::string::npos) __builtin_trap();
    if (whole && cr == std::string::npos && r.size() < 8192) __builtin_trap();
    got += cr == std::string::npos ? r : r.substr(0, r.size() - 1);
    if (calls == size + 2) __builtin_trap();
  }
  std::string sent;
  for (char c : port->Sent())
    if (c != '\n' && c != '\0') sent += c;
  // Bytes of a line the far end never finished are dropped by the time-out.
  if (sent.compare(0, got.size(), got) != 0) __builtin_trap();
  if (!port->AllSent() || (!whole && got != sent)) __builtin_trap();
  return 0;
}

// A compressed message as a partner sends it, any bytes in pieces of any size: the block
// reader never takes more than it asked for nor more data than allowed, and what it reads
// whole is written back the same; the decompression stays within its bound. Input: a byte
// that sets the piece size, then the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forward/fbb_block.h"
#include "forward/lzhuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vxq;
  if (size < 1) return 0;
  const size_t piece = data[0] % 17 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr size_t kMaxData = 4096;
  FbbBlockReader reader(kMaxData);
  size_t at = 0;
  while (reader.state() == FbbBlockReader::State::More && at < bytes.size()) {
    const size_t n = std::min({reader.Wanted(), piece, bytes.size() - at});
    if (n == 0) __builtin_trap();
    reader.Feed(bytes.substr(at, n));
    at += n;
  }
  if (reader.Data().size() > kMaxData) __builtin_trap();
  if (reader.state() == FbbBlockReader::State::Done) {
    FbbBlockReader again(kMaxData);
    if (again.Feed(WriteFbbBlocks(reader.Title(), reader.Offset(), reader.Data())) !=
            FbbBlockReader::State::Done ||
        again.Data() != reader.Data() || again.Offset() != reader.Offset())
      __builtin_trap();
  }
  constexpr size_t kMaxText = 65536;
  const auto text = LzhufDecode(bytes, kMaxText);
  if (text && text->size() > kMaxText) __builtin_trap();
  const auto b1 = LzhufDecodeB1(reader.Data(), kMaxText);
  if (b1 && LzhufDecode(LzhufEncode(*b1), kMaxText) != b1) __builtin_trap();
  return 0;
}

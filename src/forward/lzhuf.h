// The compression of FBB's compressed forwarding: LZSS over a 2 KB window (matches of 3 to 60
// bytes, the window first filled with blanks) whose literals and lengths go through an
// adaptive Huffman code and whose positions through a fixed code for their upper six bits.
// A partner decodes what we encode only when both make the same choices, so the encoder keeps
// the scheme's own rules: the longest match, the nearest one among equals.
//
// The stream starts with the text's length (4 bytes, least significant first); the B1 form
// puts a CRC-16 of that stream in front of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vxq {

// `text` compressed: its length, then the code.
std::string LzhufEncode(std::string_view text);

// The text of `stream` (as LzhufEncode makes it); nothing when its length is above `maxSize`
// or the code ends before the text is complete.
std::optional<std::string> LzhufDecode(std::string_view stream, size_t maxSize);

// CRC-16 with polynomial x^16 + x^12 + x^5 + 1, no reflection, starting from 0.
uint16_t Crc16(std::string_view data);

// The B1 form: CRC-16 of the stream (2 bytes, least significant first), then the stream.
std::string LzhufEncodeB1(std::string_view text);
// The text of a B1 form; nothing when the CRC does not match or the stream is bad (see
// LzhufDecode).
std::optional<std::string> LzhufDecodeB1(std::string_view data, size_t maxSize);

}  // namespace vxq

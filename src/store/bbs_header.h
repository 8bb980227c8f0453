// The header block and the end line FBB 7 writes around a message it shows, kept in the
// stored file as FBB sent it (the store is the record):
//
//   From        : JA1DEF
//   To          : ALL@WW
//   Type/Status : B$
//   Date/Time   : 02-Jan-27 13:36
//   BID (MID)   : 101_JA1BBS
//   Message #   : 101
//   Subject     : Quote test
//
//   (This message has been read 1   times so far in this BBS).
//
//   the text
//
//            --- End of message#: 101 from JA1DEF to ALL ---
//
// The viewer shows the block in its header strip and the text below it; a reply quotes the
// text alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vxq {

inline constexpr std::string_view kFbbFrom = "From        : ";
inline constexpr std::string_view kFbbTo = "To          : ";
inline constexpr std::string_view kFbbDate = "Date/Time   : ";
inline constexpr std::string_view kFbbBid = "BID (MID)   : ";
inline constexpr std::string_view kFbbNumber = "Message #   : ";
inline constexpr std::string_view kFbbSubject = "Subject     : ";
inline constexpr std::string_view kFbbReadCount = "(This message has been read ";
inline constexpr std::string_view kFbbEndMark = "--- End of message#: ";

struct BbsHeaderBlock {
  std::string from, to, date, bid, subject;  // as the block gives them, blanks cut
  size_t textStart = 0;                      // where the text starts in the message
  size_t textEnd = 0;                        // where the blank before the end line starts
};

// The block of a stored message that starts with one, or nothing.
std::optional<BbsHeaderBlock> FindBbsHeader(std::string_view message);

// The text of a message between its block and its end line; the message itself when it has
// no block.
std::string_view BbsText(std::string_view message);

}  // namespace vxq

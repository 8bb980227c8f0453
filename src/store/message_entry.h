// One entry of the message table: the twelve fields of an index line.
#pragma once

#include <string>

namespace vxq {

struct MessageEntry {
  std::string Number;  // empty: a blank slot
  std::string Kind;    // "TXT"
  std::string Mode;    // "NON"
  std::string Status;  // type and status code: "B$", "PF", "B K", ...
  std::string To;
  std::string AtBbs;
  std::string From;
  std::string Size;
  std::string Date;  // yymmdd
  std::string Time;  // hhmmss
  std::string Title;
  std::string Bid;

  bool Blank() const { return Number.empty(); }
};

// The type and status code: the type letter ("B" bulletin, "P" personal mail, others as
// received), then "$" (it has a BID), "F" (sent or forwarded) or a blank, then optionally
// "K" (in the trash) or "H" (held). The codes the system itself gives:
inline constexpr const char* kOwnBulletin = "B$";       // an own bulletin, to be sent
inline constexpr const char* kOwnMail = "P ";           // an own personal mail, to be sent
inline constexpr const char* kHeldBulletin = "B$H";     // an own bulletin, held
inline constexpr const char* kHeldMail = "P H";         // an own personal mail, held
inline constexpr const char* kReceivedBulletin = "BF";  // a bulletin taken from the BBS
inline constexpr const char* kReceivedMail = "PF";      // mail to us taken from the BBS
inline constexpr const char* kReceivedToOthers = "AF";  // a listed message to someone else

inline bool IsMail(const std::string& status) { return !status.empty() && status[0] == 'P'; }
inline bool IsBulletin(const std::string& status) { return !status.empty() && status[0] == 'B'; }
inline bool HasBid(const std::string& status) { return status.size() >= 2 && status[1] == '$'; }
inline bool IsSent(const std::string& status) { return status.size() >= 2 && status[1] == 'F'; }
// The third character of a status code (0 when the code is shorter).
inline char StatusMark(const std::string& status) { return status.size() >= 3 ? status[2] : 0; }
inline bool IsDeleted(const std::string& status) { return StatusMark(status) == 'K'; }
inline bool IsHeld(const std::string& status) { return StatusMark(status) == 'H'; }

}  // namespace vxq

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

}  // namespace vxq

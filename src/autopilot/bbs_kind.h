// What a run knows of the lines of one kind of BBS beyond its list columns: where it says its
// highest message number, how a read message starts and ends, and how it refuses a login.
// Every field is empty for a kind the program knows nothing more of; the run then keeps to the
// plain dialogue (the prompt alone ends a read, after the prompt guard).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vxq {

struct BbsKind {
  const char* name = "";  // the `RBBS` text of the AutoPilot settings
  // The text that follows the BBS's highest number in a line it writes at login ("104 is last
  // message and").
  std::string_view lastNumberMark;
  // The list command that lists the newest message this user may list, for a login that does
  // not tell the highest number (FBB 7 tells a partner BBS nothing: "LL 1").
  std::string_view lastListCommand;
  // A read message starts with a header block: its first line begins with `headerStart`, one
  // of its lines is `headerNumber` and the number read; a blank line ends it, and a line
  // beginning `headerCount` (with the blank after it) may follow as part of it.
  std::string_view headerStart;
  std::string_view headerNumber;
  std::string_view headerCount;
  // The line after the text: it holds `endMark`, the number read and a blank. What the BBS
  // writes after it (and one blank line) before its prompt is a notice, not the message.
  std::string_view endMark;
  // Lines that refuse a login, by their start.
  std::span<const std::string_view> loginRefusals;

  bool KnowsHeader() const { return !headerStart.empty(); }
  bool KnowsEnd() const { return !endMark.empty(); }
};

// The kind named by an `RBBS` text; the plain kind (no knowledge) for any other text.
const BbsKind& BbsKindOf(const std::string& rbbs);
// The kind of the current run, loaded with the list columns at its start.
const BbsKind& RunBbsKind();
void LoadRunBbsKind();

// The highest message number a login line tells, or 0.
long LastNumberIn(const BbsKind& kind, std::string_view line);
// Whether `line` is the end line of message `number`.
bool IsEndLine(const BbsKind& kind, std::string_view line, long number);
// The number a header line names ("Message #   : 104"), or -1 when it is no such line.
long HeaderNumber(const BbsKind& kind, std::string_view line);
// Whether a line refuses the login (the kind's own words; the plain checks are the caller's).
bool KindRefusesLogin(const BbsKind& kind, std::string_view line);

}  // namespace vxq

// The communication monitor's text and the routine that appends to it.
#pragma once

#include <string>

namespace vxq {

// The text shown in the monitor window (txtMonitor), as CP932 bytes.
class MonitorText {
 public:
  const std::string& Text() const { return text_; }
  // Empties the text; its bytes count as dropped from the front.
  void Clear() {
    droppedTotal_ += text_.size();
    text_.clear();
  }
  // Bytes dropped from the front so far: a front end that shows the text as a stream knows
  // that Text()[i] is byte DroppedFront() + i of everything ever appended.
  size_t DroppedFront() const { return droppedTotal_; }
  void Append(const std::string& chunk);
  // Drops at least n bytes from the front (more by one to keep a double-byte character whole).
  void DropFront(size_t n);

 private:
  std::string text_;
  size_t droppedTotal_ = 0;
};

MonitorText& Monitor();

// Appends text to the monitor: carry byte, 30000/6000 bound, line ends, lead-byte fix.
// Control characters other than the line ends and TAB show as their names ("<NUL>").
void PrtInfo(const std::string& text);
// Appends a line the program sent, on a line of its own after kSentMark, so that it stands
// apart from what was received.
void PrtSent(const std::string& text);
inline constexpr const char* kSentMark = "SEND> ";
// Every LF dropped and an LF put after every CR: CR and CR LF become CR LF, a lone LF goes.
std::string NormaliseLineEnds(const std::string& text);
// Control bytes other than CR, LF and TAB as visible names ("<NUL>", "<ESC>", "<DEL>"): a
// font shows them as empty boxes or not at all (the four NULs of the disconnect line, the
// Ctrl-C of a TNC command), a console acts on them (a peer's escape sequences). Trail bytes of
// double-byte characters are never below 0x40, so no character is split.
std::string ShowControls(const std::string& text);
// True when the text ends with a Shift-JIS lead byte that has no trail byte.
bool EndsWithLoneLead(const std::string& text);
// Forgets the carry byte (tests and a new run of the program).
void ResetPrtInfo();

}  // namespace vxq

#include "store/bbs_header.h"

#include <algorithm>

namespace vxq {

namespace {

// The line at `at` without its line end, and where the next line starts.
std::string_view LineAt(std::string_view text, size_t at, size_t& next) {
  const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  next = end;
  if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  return text.substr(at, end - at);
}

bool Starts(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

std::string Value(std::string_view line, std::string_view prefix) {
  std::string_view v = line.substr(prefix.size());
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return std::string(v);
}

}  // namespace

std::optional<BbsHeaderBlock> FindBbsHeader(std::string_view message) {
  size_t next = 0;
  if (!Starts(LineAt(message, 0, next), kFbbFrom)) return std::nullopt;
  BbsHeaderBlock b;
  bool numbered = false;
  size_t at = 0;
  for (;;) {
    if (at >= message.size()) return std::nullopt;  // a block without its blank line
    const std::string_view line = LineAt(message, at, next);
    at = next;
    if (line.empty()) break;
    if (Starts(line, kFbbFrom)) b.from = Value(line, kFbbFrom);
    if (Starts(line, kFbbTo)) b.to = Value(line, kFbbTo);
    if (Starts(line, kFbbDate)) b.date = Value(line, kFbbDate);
    if (Starts(line, kFbbBid)) b.bid = Value(line, kFbbBid);
    if (Starts(line, kFbbSubject)) b.subject = Value(line, kFbbSubject);
    if (Starts(line, kFbbNumber)) numbered = true;
  }
  if (!numbered) return std::nullopt;
  // The read count and the blank after it belong to the block.
  if (Starts(LineAt(message, at, next), kFbbReadCount)) {
    at = next;
    if (at < message.size() && LineAt(message, at, next).empty()) at = next;
  }
  b.textStart = at;
  b.textEnd = message.size();
  // The last end line (a text may quote one), and the blank FBB puts before it.
  size_t blankBefore = std::string_view::npos;
  for (size_t p = at; p < message.size(); p = next) {
    const std::string_view line = LineAt(message, p, next);
    if (line.find(kFbbEndMark) != std::string_view::npos)
      b.textEnd = blankBefore != std::string_view::npos ? blankBefore : p;
    blankBefore = line.empty() ? p : std::string_view::npos;
  }
  if (b.textEnd < b.textStart) b.textEnd = b.textStart;
  return b;
}

std::string_view BbsText(std::string_view message) {
  const std::optional<BbsHeaderBlock> b = FindBbsHeader(message);
  if (!b) return message;
  return message.substr(b->textStart, b->textEnd - b->textStart);
}

}  // namespace vxq

#include "autopilot/list_columns.h"

#include <algorithm>

#include "autopilot/bbs_kind.h"
#include "config/setting_values.h"
#include "core/log.h"
#include "core/state.h"

namespace vxq {

namespace {
constexpr long kNumberCap = 999999999999L;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t StartOf(int column) { return static_cast<size_t>(std::max(column, 1) - 1); }
}  // namespace

ListColumns& Columns() {
  static ListColumns columns;
  return columns;
}

void SetSerchPos() {
  Trace("SetSerchPos");
  ListColumns& c = Columns();
  c.ToFieldColum = ReadSettingInt(Key::ToFieldColum);
  c.AtbbsColum = ReadSettingInt(Key::AtbbsColum);
  c.CallColum = ReadSettingInt(Key::CallColum);
  c.TitleColum = ReadSettingInt(Key::TitleColum);
  c.SizeColum = ReadSettingInt(Key::SizeColum);
  LoadRunBbsKind();
}

long LeadingNumber(std::string_view line, bool sign) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (sign && i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    value = std::min(kNumberCap, value * 10 + (line[i] - '0'));
  return negative ? -value : value;
}

namespace {

// Part of a word: what a field value or a number is made of. "@" counts as a boundary, as
// the @BBS column may point just after it.
bool InWord(char c) { return c != ' ' && c != '@' && c != '\r' && c != '\n'; }

// The real start of a field configured at `column`, given the shift of the fields before it
// and where the previous field started.
size_t RealStart(std::string_view line, int column, size_t shift, size_t previousStart) {
  size_t start = StartOf(column) + shift;
  if (start == 0 || start >= line.size() || !InWord(line[start - 1])) return start;
  if (line[start] == ' ') return start + 1;  // the separator stands where the field should
  if (!InWord(line[start])) return start;
  // Inside a word. One that began at the previous field abuts this field: cut as written
  // ("ALL@JPNJPN": a To that fills its column, then @BBS).
  size_t wordStart = start - 1;
  while (wordStart > 0 && line[wordStart - 1] != ' ') --wordStart;
  if (wordStart <= previousStart) return start;
  size_t wordEnd = start;
  while (wordEnd < line.size() && InWord(line[wordEnd])) ++wordEnd;
  return std::min(wordEnd + 1, line.size());
}

std::string_view FieldFrom(std::string_view line, size_t start, std::string_view stops) {
  if (start >= line.size()) return {};
  std::string_view rest = line.substr(start);
  return rest.substr(0, rest.find_first_of(stops));
}

bool ClosedFrom(std::string_view line, size_t start, std::string_view stops) {
  return start < line.size() && line.find_first_of(stops, start) != std::string_view::npos;
}

}  // namespace

ListFields CutListLine(std::string_view line, const ListColumns& c) {
  size_t shift = 0, previous = 0;
  auto next = [&](int column) {
    const size_t start = RealStart(line, column, shift, previous);
    shift = start - std::min(start, StartOf(column));
    previous = start;
    return start;
  };
  const size_t to = next(c.ToFieldColum);
  const size_t at = next(c.AtbbsColum);
  const size_t from = next(c.CallColum);
  const size_t title = next(c.TitleColum);
  ListFields f;
  f.to = FieldFrom(line, to, " @\r");
  f.atBbs = FieldFrom(line, at, " ");
  f.from = FieldFrom(line, from, " ");
  f.title = FieldFrom(line, title, "\r");
  f.whole =
      ClosedFrom(line, at, " ") && ClosedFrom(line, from, " ") && ClosedFrom(line, title, "\r");
  return f;
}

long ListedSize(std::string_view line, const ListColumns& c) {
  if (c.SizeColum < 1) return -1;
  if (LeadingNumber(line) < 0) line.remove_prefix(1);
  size_t i = StartOf(c.SizeColum);
  // A size of more digits than its column starts before it ("B$L 1136000").
  while (i > 0 && i < line.size() && IsDigit(line[i]) && IsDigit(line[i - 1])) --i;
  if (i > 0 && i < line.size() && line[i - 1] != ' ' && line[i] != ' ') return -1;
  while (i < line.size() && line[i] == ' ') ++i;
  size_t end = i;
  while (end < line.size() && IsDigit(line[end])) ++end;
  if (end == i || end - i > 12 || (end < line.size() && line[end] != ' ')) return -1;
  return LeadingNumber(line.substr(i, end - i), false);
}

std::string_view LineBody(std::string_view line) {
  return line.substr(0, line.find_first_of("\r\n"));
}

}  // namespace vxq

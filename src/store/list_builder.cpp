/*
 * Turns table entries into fixed-column text rows. BuildList walks the table from the highest
 * index down, tests status before patterns, and formats the entries that pass. ListLineNumber
 * reads the number back from a finished line, so ListLine must keep it in the first five columns.
 */
#include "store/list_builder.h"

#include <algorithm>

#include "core/state.h"
#include "core/text_utils.h"
#include "core/wildcard.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

namespace {

// `text` cut or filled with blanks to `width` columns; a double-byte character that the cut
// would split becomes a blank.
std::string Column(const std::string& text, size_t width) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < width) {
    const bool pair = IsKanjiLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    // With width 6 and five columns filled, a double-byte character would need seven; the loop
    // stops and resize adds one blank.
    if (pair && out.size() + 2 > width) break;
    out.append(text, i, pair ? 2 : 1);
    i += pair ? 2 : 1;
  }
  out.resize(width, ' ');
  return out;
}

// Characters `from` to `from + n` of a fixed field, blanks where the field is short.
std::string Piece(const std::string& field, size_t from, size_t n) {
  std::string out(n, ' ');
  // The test keeps replace from throwing on a short field. For "250", from 2 and n 2, one
  // character is replaced, giving "0 ".
  if (from < field.size()) out.replace(0, std::min(n, field.size() - from), field, from, n);
  return out;
}

std::string RightAligned(const std::string& text, size_t width, char fill) {
  // Text that is too long loses its front: "123456" in width 5 becomes "23456", while "42" filled
  // with '0' becomes "00042".
  if (text.size() >= width) return text.substr(text.size() - width);
  return std::string(width - text.size(), fill) + text;
}

}  // namespace

std::string ListLine(const MessageEntry& e) {
  std::string line;
  // The columns before the title take 52 bytes, so 60 leaves room to spare.
  line.reserve(60 + e.Title.size());
  line += RightAligned(e.Number, 5, '0');
  line += ' ';
  line += Column(e.Status, 3);
  line += ' ';
  line += RightAligned(e.Size, 5, ' ');
  line += ' ';
  line += Column(e.To, 6);
  line += '@';
  line += Column(e.AtBbs, 6);
  line += ' ';
  line += Column(e.From, 6);
  line += ' ';
  // "yy/mm/dd hh:mm ", blanks where a field is short
  line += Piece(e.Date, 0, 2);
  line += '/';
  line += Piece(e.Date, 2, 2);
  line += '/';
  line += Piece(e.Date, 4, 2);
  line += ' ';
  line += Piece(e.Time, 0, 2);
  line += ':';
  line += Piece(e.Time, 2, 2);
  line += ' ';
  line += e.Title;
  return line;
}

std::string ListHeader() {
  return Bilingual("Msg#  Stat Size 宛先  @BBS    送信者 日付     時刻  題名",
                   "Msg#  Stat Size To    @BBS    From   Day      Time  Title");
}

bool StatusPasses(const std::string& status, const std::string& key) {
  const char mark = StatusMark(status);
  // "!" alone passes everything. A two-character status has mark 0, so it passes "!K" but not "K";
  // an empty key passes nothing.
  if (!key.empty() && key[0] == '!') return key.size() < 2 || mark != key[1];
  return !key.empty() && mark == key[0];
}

bool PatternPasses(const MessageEntry& e, const std::string& toPattern,
                   const std::string& atBbsPattern, const std::string& fromPattern) {
  return WildMatch(e.To, toPattern) && (e.AtBbs.empty() || WildMatch(e.AtBbs, atBbsPattern)) &&
         WildMatch(e.From, fromPattern);
}

std::vector<ListRow> BuildList(const std::string& key, const std::string& toPattern,
                               const std::string& atBbsPattern, const std::string& fromPattern) {
  // Upper-cased once before the loop; PatternPasses itself does not change the patterns' case.
  const std::string to = UpperAscii(toPattern);
  const std::string at = UpperAscii(atBbsPattern);
  const std::string from = UpperAscii(fromPattern);
  const MessageTable& table = Table();
  std::vector<ListRow> rows;
  int count = 1;
  // count starts at 1, so the walk ends after 399 passing entries.
  for (int i = table.LastIndex(); i >= 0 && count < kListMaxLines + 1; --i) {
    const MessageEntry& e = table[i];
    if (!StatusPasses(e.Status, key) || !PatternPasses(e, to, at, from)) continue;
    // A blank slot that passes counts towards the limit without a line.
    if (!e.Blank()) rows.push_back({i, ListLine(e)});
    ++count;
  }
  return rows;
}

// A line starting with "00042" gives 42.
long ListLineNumber(const std::string& line) { return NumberValue(line.substr(0, 5)); }

}  // namespace vxq

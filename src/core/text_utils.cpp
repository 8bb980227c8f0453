/*
 * Trims, upper-cases and repairs CP932 text, and reads dates and reply prefixes from it. SjisUpper
 * and LeadByteFix walk the bytes with IsKanjiLead, so that the second byte of a character is not
 * mistaken for a letter or a new lead byte. ReplySubject relies on ReNumberParse to judge numbered
 * prefixes.
 */
#include "core/text_utils.h"

#include "core/log.h"

namespace vxq {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the text has "RE" (either case) at `pos`.
bool ReAt(std::string_view s, size_t pos) {
  return pos + 1 < s.size() && Upper(s[pos]) == 'R' && Upper(s[pos + 1]) == 'E';
}

}  // namespace

std::string SpaceCut(std::string_view text) {
  Trace("SpaceCut");
  std::string out;
  for (char c : text) {
    if (c == '\0') break;
    if (c != ' ') out += c;
  }
  return out;
}

std::string NulCut(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::string NulTrim(std::string_view text) {
  const size_t last = text.find_last_not_of('\0');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string SjisUpper(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // Steps over the trail byte too: in 83 61 the 61 is half of a character, not an "a".
    if (IsKanjiLead(c))
      ++i;
    else if (c >= 'a' && c <= 'z')
      out[i] = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsKanjiLead(int code) {
  return (code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC);
}

int DayCount(std::string_view yymmdd) {
  Trace("DayCount");
  // Short input is filled up with zeros and longer input cut to six digits.
  const std::string d = (std::string(yymmdd) + "000000").substr(0, 6);
  for (char c : d)
    if (!IsDigit(c)) return -1;
  auto two = [&](size_t at) { return (d[at] - '0') * 10 + (d[at + 1] - '0'); };
  int yy = two(0);
  const int mm = two(2);
  const int dd = two(4);
  const bool leap = yy % 4 == 0;
  // Years 00 to 89 belong to 2000 and later. The leap test comes first, but adding 100 would not
  // change it.
  if (yy < 90) yy += 100;
  // The second term counts the leap days of earlier years. For "000301" yy is 100, giving 3650 +
  // 2; January and a leap February add 60 and the day 1, so the result is 3713.
  int days = (yy - 90) * 365 + (yy - 89) / 4;
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
  if (mm <= 12)  // 0, 1 and values above 12 add nothing
    for (int m = 1; m < mm; ++m) days += (m == 2 && leap) ? 29 : kMonthDays[m - 1];
  if (dd > 31) return -1;
  return days + dd;
}

int ReNumberParse(std::string_view fromFirstDigit) {
  long value = 0;
  size_t i = 0;
  for (; i < fromFirstDigit.size() && IsDigit(fromFirstDigit[i]); ++i) {
    // Stops growing once past 32767, so a long run of digits cannot overflow, yet the digits are
    // still consumed to reach the colon.
    if (value <= 32767) value = value * 10 + (fromFirstDigit[i] - '0');
  }
  if (i == 0 || i >= fromFirstDigit.size() || fromFirstDigit[i] != ':') return -1;
  if (value == 0 || value > 32767) return -1;
  return static_cast<int>(value);
}

// Peels prefixes from the left; `i` is the reading position and `cut` the end of the last complete
// prefix. "RE2:RE: Hello" moves `cut` to 4, then 7, and gives "RE: Hello".
std::string ReplySubject(const std::string& subject) {
  const std::string_view s = subject;
  if (!ReAt(s, 0)) return "RE:" + subject;
  size_t cut = 0;  // characters of the last prefix, up to and including its colon
  size_t i = 0;
  while (true) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (!ReAt(s, i)) break;
    const size_t after = i + 2;
    const char c = after < s.size() ? s[after] : '\0';
    const bool marked = (c == '*' || c == '^');
    const bool markedDigit = marked && after + 1 < s.size() && IsDigit(s[after + 1]);
    if (c == ':') {
      cut = i = after + 1;
    } else if (IsDigit(c) || markedDigit) {
      const size_t digits = IsDigit(c) ? after : after + 1;
      if (ReNumberParse(s.substr(digits)) < 0) break;
      // ReNumberParse has accepted the text, so a colon is sure to be found.
      cut = i = s.find(':', digits) + 1;
    } else if (marked) {
      // `cut` stays behind, as a bare mark counts only if a complete prefix follows: "RE^RE:Foo"
      // gives "RE:Foo", but "RE^Foo" gives "RE:RE^Foo".
      i = after + 1;
    } else {
      return "RE:" + std::string(s.substr(i));  // "RE" starts an ordinary word
    }
  }
  return "RE:" + std::string(s.substr(cut));
}

std::string LeadByteFix(const std::string& text) {
  if (text.empty() || text.back() != '\n') return text;
  // A lead byte standing right before a CR lost its trail byte (CR is never a trail byte):
  // drop it wherever it stands, so a multi-line chunk loses nothing but the stray bytes.
  std::string out;
  out.reserve(text.size());
  bool lead = false;
  for (char ch : text) {
    if (ch == '\r' && lead) out.pop_back();
    // A byte in the lead range that follows a lead is its trail byte. So 88 9F before a CR stays
    // whole, while a single 88 there is dropped.
    lead = IsKanjiLead(static_cast<unsigned char>(ch)) ? !lead : false;
    out += ch;
  }
  return out;
}

}  // namespace vxq

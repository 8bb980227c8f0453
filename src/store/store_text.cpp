/*
 * Cleans, checks and splits the text that goes into index fields, history lines and message files.
 * The checks are strict and the number reader is lenient, so callers test outside text with
 * ValidMessageNumber before it names a file.
 */
#include "store/store_text.h"

#include "core/paths.h"
#include "core/text_utils.h"

namespace vxq {

std::string Trim(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

std::string UpperAscii(std::string_view text) { return SjisUpper(text); }

std::string CleanField(std::string_view text, bool keepTab) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Dropped, not replaced by a blank: "AB", a tab and "CD" become "ABCD".
    if (c == '\r' || c == '\n' || c == '\0' || (c == '\t' && !keepTab)) continue;
    out += c;
  }
  return out;
}

long NumberValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // The value is then cut short, "20000000005" giving 2000000000, which still fails a range
    // check.
    if (v > 1000000000L) break;  // far beyond any message number
  }
  return v;
}

bool ValidMessageNumber(std::string_view text) {
  // Refusing a leading zero leaves one spelling for each number: "7" passes, "007" and "0" do not.
  // Five digits can still be too large, so 32768 fails at the end.
  if (text.empty() || text.size() > 5 || text[0] == '0') return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return NumberValue(text) <= 32767;
}

bool KnownStatusCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return false;
  if (code[0] < 'A' || code[0] > 'Z') return false;
  if (code[1] != '$' && code[1] != 'F' && code[1] != ' ') return false;
  return code.size() == 2 || code[2] == 'K' || code[2] == 'H';
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one ending, so "a\r\n\r\nb" gives "a", "" and "b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool AppendLinesOf(const std::string& path, std::string& out) {
  std::string text;
  // `out` is left as it was when the read fails.
  if (!ReadFile(path, text)) return false;
  for (const std::string& line : SplitLines(text)) out += line + "\r\n";
  return true;
}

}  // namespace vxq

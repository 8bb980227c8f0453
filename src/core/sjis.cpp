/*
 * Converts text between UTF-8, CP932 and the locale's encoding through iconv. Pure ASCII returns
 * early and unchanged from the conversions. Other text on its way to CP932 first has its
 * look-alike characters folded, then goes through Convert, which chooses how far to skip after a
 * bad unit and leaves the loop to IconvConvert. Locale text takes UTF-8 as a middle step unless
 * the locale already uses it.
 */
#include "core/sjis.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

namespace vxq {

namespace {

// Length of the UTF-8 sequence that starts the text (1 for a stray byte).
size_t Utf8Length(std::string_view rest) {
  // Reads the first byte, so `rest` must not be empty.
  const auto lead = static_cast<unsigned char>(rest[0]);
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

size_t OneByte(std::string_view) { return 1; }

std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement) {
  // A bad UTF-8 character is skipped whole and gives one replacement. In other encodings one byte
  // is skipped, so the byte after a stray lead byte gets its own chance to convert.
  return IconvConvert(to, from, in, replacement,
                      std::strcmp(from, "UTF-8") == 0 ? Utf8Length : OneByte);
}

// Unicode characters that CP932 writes under a look-alike code point.
struct Fold {
  const char* from;
  const char* to;
};
constexpr Fold kFolds[] = {
    {"\u301C", "\uFF5E"},  // WAVE DASH -> FULLWIDTH TILDE
    {"\u2016", "\u2225"},  // DOUBLE VERTICAL LINE -> PARALLEL TO
    {"\u2212", "\uFF0D"},  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    {"\u2014", "\u2015"},  // EM DASH -> HORIZONTAL BAR
    {"\u00A2", "\uFFE0"},  // CENT SIGN
    {"\u00A3", "\uFFE1"},  // POUND SIGN
    {"\u00AC", "\uFFE2"},  // NOT SIGN
};

std::string FoldLookAlikes(std::string_view utf8) {
  std::string s(utf8);
  for (const Fold& f : kFolds) {
    const size_t n = std::strlen(f.from);
    for (size_t pos = s.find(f.from); pos != std::string::npos; pos = s.find(f.from, pos)) {
      s.replace(pos, n, f.to);
      // Resumes behind the inserted text, so a replacement is not searched again.
      pos += std::strlen(f.to);
    }
  }
  return s;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

const char* LocaleCodeset() {
  // Worked out once, on the first call; setlocale switches the whole process to the character type
  // of the environment.
  static const char* codeset = [] {
    std::setlocale(LC_CTYPE, "");
    const char* c = nl_langinfo(CODESET);
    return (c && *c) ? c : "UTF-8";
  }();
  return codeset;
}

}  // namespace

std::string IconvConvert(const char* to, const char* from, std::string_view in,
                         std::string_view replacement, size_t (*unitLength)(std::string_view)) {
  iconv_t cd = iconv_open(to, from);
  // When iconv does not know the pair of encodings, the input comes back unconverted.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    // iconv may have written output before it stopped, so the buffer is saved before the result is
    // looked at.
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r != static_cast<size_t>(-1)) break;
    // The buffer was full: iconv has already advanced `src` and `left`, and the next round goes on
    // from there with an empty buffer.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a cut sequence at the end): replace and skip.
    out.append(replacement);
    size_t skip = unitLength(std::string_view(src, left));
    // At least one byte and at most the rest is skipped, so the loop must end and `left` cannot
    // wrap below zero.
    if (skip == 0) skip = 1;
    if (skip > left) skip = left;
    src += skip;
    left -= skip;
  }
  char* dst = buf;
  size_t room = sizeof buf;
  // A call without input writes the closing shift sequence that stateful encodings such as
  // ISO-2022-JP need.
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf, static_cast<size_t>(dst - buf));
  iconv_close(cd);
  return out;
}

std::string ToSjis(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert("CP932", "UTF-8", FoldLookAlikes(utf8), "?");
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Length(text.substr(i));
    if (n == 1) {
      // Length 1 stands for both ASCII and a stray byte; the high bit tells them apart.
      if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text counts as invalid: E3 81 alone needs three bytes
    // and fails.
    if (i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Folds first, as ToSjis does, so a WAVE DASH is not reported. The result is also empty when the
// converter cannot be opened.
std::string FirstNonSjis(std::string_view utf8) {
  if (IsAscii(utf8)) return {};
  const std::string folded = FoldLookAlikes(utf8);
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char* src = const_cast<char*>(folded.data());
  size_t left = folded.size();
  std::string bad;
  while (left > 0) {
    char buf[4096];
    char* dst = buf;
    size_t room = sizeof buf;
    if (iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1)) break;
    // The output is thrown away; a full buffer just means going on with the next piece.
    if (errno == E2BIG) continue;
    bad.assign(src, std::min(left, Utf8Length(std::string_view(src, left))));
    break;
  }
  iconv_close(cd);
  return bad;
}

std::string ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  return Convert("UTF-8", "CP932", cp932, "\uFFFD");
}

std::string ToLocale(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  const char* cs = LocaleCodeset();
  if (std::strcmp(cs, "UTF-8") == 0) return ToUtf8(cp932);
  // The characters the locale lacks become "?" in this second step, after the CP932 bytes were
  // decoded.
  return Convert(cs, "UTF-8", ToUtf8(cp932), "?");
}

std::string FromLocale(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  const char* cs = LocaleCodeset();
  if (std::strcmp(cs, "UTF-8") == 0) return ToSjis(text);
  return ToSjis(Convert("UTF-8", cs, text, "?"));
}

}  // namespace vxq

#include "core/nkf.h"

#include <cstring>
#include <optional>

#include "core/sjis.h"
#include "core/text_utils.h"

#ifdef VXQ_HAVE_UCHARDET
#include <uchardet.h>
#endif

namespace vxq {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kSo = 0x0E;  // shift to half-width kana (JIS7)
constexpr char kSi = 0x0F;  // shift back

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
inline bool In(unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }

// The JIS escape sequences this converter knows, and the character set each switches to.
enum class JisSet { Ascii, Kanji, Kanji0212, Kana, Ignore, KanaOnShiftOut };
struct JisEscape {
  const char* bytes;  // after ESC
  JisSet set;
};
constexpr JisEscape kJisEscapes[] = {
    {"$@", JisSet::Kanji},      {"$B", JisSet::Kanji}, {"$(B", JisSet::Kanji},
    {"$(Q", JisSet::Kanji},  // JIS X 0213 plane 1 shares the rows
    {"$(D", JisSet::Kanji0212}, {"(B", JisSet::Ascii}, {"(J", JisSet::Ascii},
    {"(H", JisSet::Ascii},      {"(I", JisSet::Kana},  {")I", JisSet::KanaOnShiftOut},
    {"&@", JisSet::Ignore},  // announces the 1990 edition before ESC $ B
};

// The known escape sequence at `i` (which holds ESC), or null.
const JisEscape* EscapeAt(std::string_view s, size_t i) {
  for (const JisEscape& e : kJisEscapes) {
    const size_t n = std::strlen(e.bytes);
    if (s.substr(i + 1, n) == e.bytes) return &e;
  }
  return nullptr;
}

// Number of byte sequences that are not valid EUC-JP, walking from the start.
size_t EucErrors(std::string_view s) {
  size_t errors = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = U(s[i]);
    auto trail = [&](size_t k) { return i + k < s.size() && In(U(s[i + k]), 0xA1, 0xFE); };
    if (b < 0x80) {
      i += 1;
    } else if (b == 0x8E && i + 1 < s.size() && In(U(s[i + 1]), 0xA1, 0xDF)) {
      i += 2;
    } else if (b == 0x8F && trail(1) && trail(2)) {
      i += 3;
    } else if (In(b, 0xA1, 0xFE) && trail(1)) {
      i += 2;
    } else {
      ++errors;
      i += 1;
    }
  }
  return errors;
}

// Number of byte sequences that are not valid Shift-JIS (CP932).
size_t SjisErrors(std::string_view s) {
  size_t errors = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = U(s[i]);
    if (b < 0x80 || In(b, 0xA1, 0xDF)) {
      i += 1;
    } else if ((In(b, 0x81, 0x9F) || In(b, 0xE0, 0xFC)) && i + 1 < s.size() &&
               (In(U(s[i + 1]), 0x40, 0x7E) || In(U(s[i + 1]), 0x80, 0xFC))) {
      i += 2;
    } else {
      ++errors;
      i += 1;
    }
  }
  return errors;
}

// Text valid both ways by structure: its high bytes are all 0x8E, 0x8F or 0xA1-0xFE. Real
// Shift-JIS text of that shape is half-width kana and ASCII only (hiragana, katakana, level-1
// kanji and full-width signs all have leads 0x81-0x9F that EUC does not allow), so a
// double-byte character in the Shift-JIS reading, or EUC pairs mostly from the kana and
// punctuation rows (0xA1, 0xA4, 0xA5), speak for EUC. nullopt when the bytes do not tell.
std::optional<JapaneseCode> StructureTieBreak(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char b = U(s[i]);
    if (IsKanjiLead(b)) return JapaneseCode::Euc;
  }
  size_t pairs = 0, kanaRows = 0;
  for (size_t i = 0; i + 1 < s.size();) {
    const unsigned char b = U(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    ++pairs;
    if (b == 0xA1 || b == 0xA4 || b == 0xA5) ++kanaRows;
    i += 2;
  }
  if (pairs > 0 && kanaRows * 2 >= pairs) return JapaneseCode::Euc;
  return std::nullopt;
}

// Asks the detector about text that is valid both ways.
JapaneseCode TieBreak(std::string_view s) {
#ifdef VXQ_HAVE_UCHARDET
  if (uchardet_t ud = uchardet_new()) {
    JapaneseCode code = JapaneseCode::ShiftJis;
    if (uchardet_handle_data(ud, s.data(), s.size()) == 0) {
      uchardet_data_end(ud);
      if (std::strcmp(uchardet_get_charset(ud), "EUC-JP") == 0) code = JapaneseCode::Euc;
    }
    uchardet_delete(ud);
    return code;
  }
#else
  (void)s;
#endif
  // Without a clear answer keep the text as it is: the store holds Shift-JIS.
  return JapaneseCode::ShiftJis;
}

// Length of the EUC-JP unit at the start of the text, for skipping one that iconv refuses:
// a whole character when its bytes have the EUC form, else the one byte (so an ASCII byte
// after a stray high byte is kept).
size_t EucLength(std::string_view rest) {
  const unsigned char b = U(rest[0]);
  auto trail = [&](size_t k) { return k < rest.size() && In(U(rest[k]), 0xA1, 0xFE); };
  if (b == 0x8F) return trail(1) && trail(2) ? 3 : 1;
  if (b == 0x8E || In(b, 0xA1, 0xFE)) return trail(1) ? 2 : 1;
  return 1;
}

// ISO-2022-JP to EUC-JP by walking the escape sequences: a two-byte JIS X 0208 pair is the
// EUC pair with both bytes + 0x80, a half-width kana byte is 0x8E and the byte + 0x80.
// Unknown escapes and bytes that fit no set are kept as they are.
std::string JisToEuc(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  JisSet set = JisSet::Ascii;
  bool shiftedOut = false;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == kEsc) {
      if (const JisEscape* e = EscapeAt(s, i)) {
        if (e->set != JisSet::Ignore && e->set != JisSet::KanaOnShiftOut) set = e->set;
        i += 1 + std::strlen(e->bytes);
        continue;
      }
    }
    if (c == kSo || c == kSi) {
      shiftedOut = c == kSo;
      ++i;
      continue;
    }
    const unsigned char b = U(c);
    const JisSet now = shiftedOut ? JisSet::Kana : set;
    const bool pairFollows = i + 1 < s.size() && In(U(s[i + 1]), 0x21, 0x7E);
    if ((now == JisSet::Kanji || now == JisSet::Kanji0212) && In(b, 0x21, 0x7E) && pairFollows) {
      if (now == JisSet::Kanji0212) out += static_cast<char>(0x8F);
      out += static_cast<char>(b + 0x80);
      out += static_cast<char>(U(s[i + 1]) + 0x80);
      i += 2;
    } else if (now == JisSet::Kana && In(b, 0x21, 0x5F)) {
      out += static_cast<char>(0x8E);
      out += static_cast<char>(b + 0x80);
      ++i;
    } else if (In(b, 0xA1, 0xDF)) {  // eight-bit half-width kana inside JIS text
      out += static_cast<char>(0x8E);
      out += c;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string EucToSjis(std::string_view euc) {
  return IconvConvert("CP932", "EUC-JP-MS", euc, "?", EucLength);
}

}  // namespace

JapaneseCode DetectJapaneseCode(std::string_view text) {
  bool high = false;
  bool shiftOut = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kEsc && EscapeAt(text, i)) return JapaneseCode::Jis;
    if (U(text[i]) >= 0x80) high = true;
    if (text[i] == kSo) shiftOut = true;
  }
  // Seven-bit text with SO is half-width kana in JIS7 (SO/SI without escapes).
  if (!high) return shiftOut ? JapaneseCode::Jis : JapaneseCode::Ascii;
  const size_t euc = EucErrors(text);
  const size_t sjis = SjisErrors(text);
  if (euc < sjis) return JapaneseCode::Euc;
  if (sjis < euc) return JapaneseCode::ShiftJis;
  // Both readings equally valid (EUC kana and kanji bytes also form half-width kana and
  // double-byte Shift-JIS) or equally broken.
  if (euc == 0)
    if (std::optional<JapaneseCode> code = StructureTieBreak(text)) return *code;
  return TieBreak(text);
}

std::string NkfToSjis(std::string_view text) {
  switch (DetectJapaneseCode(text)) {
    case JapaneseCode::Jis:
      return EucToSjis(JisToEuc(text));
    case JapaneseCode::Euc:
      return EucToSjis(text);
    case JapaneseCode::Ascii:
    case JapaneseCode::ShiftJis:
      break;
  }
  return std::string(text);
}

}  // namespace vxq

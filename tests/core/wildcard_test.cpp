/*
 * Checks the wildcard matcher, which compares a whole text with a whole pattern made of *, ?, #
 * and bracket lists. One table covers the ordinary cases, malformed lists and double-byte
 * Shift-JIS characters, and prints text, pattern and reason for a row that fails. A separate test
 * guards the running time, which a correct but naive matcher would not pass.
 */
#include "core/wildcard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vxq {
namespace {

TEST(WildMatch, HashMatchesEveryDigit) {
  for (char d = '0'; d <= '9'; ++d) EXPECT_TRUE(WildMatch(std::string("JA") + d, "JA#")) << d;
}

TEST(WildMatch, Table) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
    const char* why;
  };
  // In "[[]ALL]" the list holds just the [, and the ] at the end is outside a list and stands for
  // itself. For "abcabcabd" against "*abd", the star first takes nothing, then grows each time the
  // rest fails, until it holds "abcabc". Double-byte characters are ranged as whole codes: 8341
  // lies within 8340 to 8393, while 82A0 is below it.
  const Case cases[] = {
      {"JA1XYZ", "JA1XYZ", true, "exact"},
      {"JA1XYZ", "JA1XY", false, "the whole text must be covered"},
      {"JA1XY", "JA1XYZ", false, "the whole pattern must be used"},
      {"ja1xyz", "JA1XYZ", false, "letters of different case differ"},
      {"", "", true, "empty matches empty"},
      {"", "*", true, "star matches nothing"},
      {"", "?", false, "question mark needs a character"},
      {"JA1XYZ", "JA*", true, "trailing star"},
      {"JA1XYZ", "*XYZ", true, "leading star"},
      {"JA1XYZ", "J*1*Z", true, "stars in the middle"},
      {"JA1XYZ", "J*2*Z", false, "star does not invent characters"},
      {"JA1XYZ", "JA?XYZ", true, "question mark"},
      {"JA1XYZ", "JA#XYZ", true, "digit"},
      {"JAAXYZ", "JA#XYZ", false, "digit rejects a letter"},
      {"JA/XYZ", "JA#XYZ", false, "digit rejects '/', the byte below '0'"},
      {"JA:XYZ", "JA#XYZ", false, "digit rejects ':', the byte above '9'"},
      {"JA1XYZ", "JA[0-9]XYZ", true, "range"},
      {"JA1XYZ", "JA[2-9]XYZ", false, "outside the range"},
      {"JR1XYZ", "J[AHR]1XYZ", true, "list"},
      {"JB1XYZ", "J[AHR]1XYZ", false, "not in the list"},
      {"JB1XYZ", "J[!AHR]1XYZ", true, "negated list"},
      {"JA1XYZ", "J[!AHR]1XYZ", false, "negated list rejects a member"},
      {"7K1ABC", "[A-Z0-9][A-Z0-9]#*", true, "several ranges in one list"},
      {"a-b", "a[-]b", true, "a lone '-' is itself"},
      {"a-b", "a[x-]b", true, "a trailing '-' is itself"},
      {"[ALL]", "[[]ALL]", true, "[[] is a literal ["},
      {"[ALL]", "[ALL]", false, "a list, not literal brackets"},
      {"A", "[ALL]", true, "the list of A and L"},
      {"a[b", "a[b", true, "an unclosed [ is itself"},
      {"ab", "a[]b", false, "an empty list matches nothing"},
      {"axb", "a[!]b", true, "an empty negated list matches anything"},
      {"M", "[Z-A]", false, "a reversed range matches nothing"},
      {"1 JA1BBS BBS>", "*BBS>", true, "prompt recognition"},
      {"(1) JA1BBS BBS>", "*BBS>", true, "prompt with a message number"},
      {"abcabcabd", "*abd", true, "star has to back up"},
      {"mississippi", "m*iss*ppi", true, "backing up twice"},
      {"mississippi", "m*iss*ppx", false, "backing up fails in the end"},
      {"\x82\xA0\x82\xA2", "??", true, "question mark takes a whole kanji"},
      {"\x82\xA0", "??", false, "one double-byte character is one character"},
      {"\x83\x41", "*A*", false, "A is the trail byte of katakana A, not a letter"},
      {"\x83\x41", "[\x83\x40-\x83\x93]", true, "range of katakana"},
      {"\x82\xA0", "[\x83\x40-\x83\x93]", false, "hiragana outside the katakana range"},
      {"\x82\xA0X", "\x82\xA0?", true, "kanji compared exactly"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildMatch(c.text, c.pattern), c.match)
        << '"' << c.text << "\" vs \"" << c.pattern << "\": " << c.why;
}

TEST(WildMatch, ManyStarsAgainstLongTextStayFast) {
  // A backtracking matcher takes exponential time here; the two-pointer walk is quadratic.
  const std::string text(5000, 'a');
  // The text has no b, so the last letter of the pattern can never match and the matcher has to
  // give up on every placement of the stars before it may answer false. With a b appended, the
  // same pattern must match.
  const std::string pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WildMatch(text, pattern));
  EXPECT_TRUE(WildMatch(text + "b", pattern));
  // The limit covers both calls together. It is measured with the steady clock, which does not
  // jump when the system time is set.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace vxq

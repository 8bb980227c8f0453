#include "core/nkf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vxq {
namespace {

using namespace std::string_literals;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VXQ_TEST_DATA) + "/nkf/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Inputs and the bytes the reference converter made of them (tests/data/nkf/README).
TEST(NkfToSjis, MatchesReferenceConverter) {
  for (const char* base : {"sample.jis", "sample.euc", "so_si_kana.jis", "kana_kanji_only.euc"}) {
    const std::string in = Fixture(std::string(base) + ".in");
    const std::string expected = Fixture(std::string(base) + ".expected");
    ASSERT_FALSE(in.empty()) << base;
    EXPECT_EQ(NkfToSjis(in), expected) << base;
  }
}

TEST(NkfToSjis, ShiftJisAndAsciiPassUnchanged) {
  const std::string sjis = Fixture("sample.sjis");
  EXPECT_EQ(DetectJapaneseCode(sjis), JapaneseCode::ShiftJis);
  EXPECT_EQ(NkfToSjis(sjis), sjis);
  const std::string ascii = "R:990101/1234Z @:JA1BBS\r\nde JA1XYZ ~\\ 73\r\n";
  EXPECT_EQ(DetectJapaneseCode(ascii), JapaneseCode::Ascii);
  EXPECT_EQ(NkfToSjis(ascii), ascii);
  EXPECT_EQ(NkfToSjis(""), "");
}

TEST(NkfToSjis, DetectsTheCode) {
  EXPECT_EQ(DetectJapaneseCode(Fixture("sample.jis.in")), JapaneseCode::Jis);
  EXPECT_EQ(DetectJapaneseCode(Fixture("sample.euc.in")), JapaneseCode::Euc);
  // Kanji lead bytes 0x88-0x9F never start an EUC character.
  EXPECT_EQ(DetectJapaneseCode("\x8a\xbf\x8e\x9a"), JapaneseCode::ShiftJis);
  // 0xFD and 0xFE never start a Shift-JIS character.
  EXPECT_EQ(DetectJapaneseCode("\xfe\xa1\xa4\xa2"), JapaneseCode::Euc);
  // Short lines valid both ways, where a statistical detector alone guesses wrong:
  // EUC katakana and hiragana ...
  EXPECT_EQ(DetectJapaneseCode("Subject: \xa5\xc6\xa5\xb9\xa5\xc8"), JapaneseCode::Euc);
  EXPECT_EQ(DetectJapaneseCode("\xa4\xa2\xa4\xa4"), JapaneseCode::Euc);
  // ... and Shift-JIS half-width kana ("ﾃﾞｰﾀ", also EUC-shaped).
  EXPECT_EQ(DetectJapaneseCode("\xc3\xde\xb0\xc0"), JapaneseCode::ShiftJis);
  EXPECT_EQ(DetectJapaneseCode("ABC \x0eJ]6\x0f"), JapaneseCode::Jis);  // SO/SI only
}

TEST(NkfToSjis, ShiftBackEndsHalfWidthKanaBeforeCapitalsAndDigits) {
  // JIS7: SO starts half-width kana, SI ends them; the capitals and digits after SI are ASCII
  // again (as kana they would be 0xC1..., 0xB1...). "ﾊﾝ" is 0x4A 0x5D after SO, CA DD in CP932.
  struct {
    const char* jis;
    const char* sjis;
  } cases[] = {{"\x0eJ]\x0f"
                "ABC\r\n",
                "\xca\xdd"
                "ABC\r\n"},
               {"\x0eJ]\x0f"
                "123\r\n",
                "\xca\xdd"
                "123\r\n"},
               {"JA1\x0eJ]\x0f"
                "JA2\r\n",
                "JA1\xca\xdd"
                "JA2\r\n"}};
  for (const auto& c : cases) EXPECT_EQ(NkfToSjis(c.jis), c.sjis) << c.jis;
}

TEST(NkfToSjis, LongTextConvertsWhole) {
  const std::string in = Fixture("sample.jis.in");
  const std::string expected = Fixture("sample.jis.expected");
  std::string longIn, longExpected;
  while (longIn.size() <= 20000) {
    longIn += in;
    longExpected += expected;
  }
  EXPECT_EQ(NkfToSjis(longIn), longExpected);
}

TEST(NkfToSjis, BrokenInputKeepsTheRest) {
  // A pair cut by the line end, an unknown escape and a cut escape at the end.
  const std::string jis = "\x1b$B$\r\n\x1b(Bok \x1b$Z x \x1b$"s;
  const std::string out = NkfToSjis(jis);
  EXPECT_NE(out.find("\r\nok "), std::string::npos);
  EXPECT_NE(out.find(" x "), std::string::npos);
  // An EUC text with a stray byte: the characters around it survive.
  const std::string euc =
      "\xa4\xa2\xa4\xa4\xa4\xa6\xa4\xa8\xa4\xaa\xfe"
      "A\xa4\xa2 end"s;
  const std::string sjis = NkfToSjis(euc);
  EXPECT_EQ(sjis.substr(0, 10), "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8");
  EXPECT_NE(sjis.find("A\x82\xa0 end"), std::string::npos);
}

}  // namespace
}  // namespace vxq

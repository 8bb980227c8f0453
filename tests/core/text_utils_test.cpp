/*
 * Pins the results of the text helpers for fixed inputs: day numbers, reply subjects, blank and
 * NUL cutting, and the handling of Shift-JIS bytes. Larger groups are tables of input, expected
 * result and reason; a failing row prints its reason and the rows after it still run. Only the
 * trace test at the end sets up a test environment, because it reads back a file the helpers
 * write.
 */
#include "core/text_utils.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "core/state.h"
#include "store/index_file.h"
#include "support/test_env.h"

namespace vxq {
namespace {

using namespace std::string_literals;

// The number is the days of the full years since 1990, plus the full months, plus the day as
// written. For 950231 that is 1826 for 1990 to 1994, 31 for January and 31 for the day, 1888.
// Short dates are filled with zeros on the right, so 9601 gives the same number as 31 December
// 1995.
TEST(DayCount, Table) {
  struct Case {
    const char* date;
    int day;
    const char* why;
  };
  const Case cases[] = {
      {"900101", 1, "the first day"},
      {"910101", 366, "1990 has 365 days"},
      {"9601", 2191, "padded to 960100: day 0 of January 1996"},
      {"960100", 2191, "the same, written out"},
      {"9001011234", 1, "a long date is cut to six characters"},
      {"95AB01", -1, "not digits"},
      {"950132", -1, "day above 31"},
      {"950231", 1888, "the day is not checked against its month"},
      {"901301", 1, "month 13 adds nothing"},
      {"900001", 1, "month 0 adds nothing"},
      {"901231", 365, "all eleven months before December"},
      {"", 3652, "empty is 000000, 1 January 2000 minus one"},
  };
  for (const Case& c : cases) EXPECT_EQ(DayCount(c.date), c.day) << c.date << ": " << c.why;
}

TEST(DayCount, NeighbouringDays) {
  EXPECT_EQ(DayCount("010101") - DayCount("001231"), 1);  // 2000 into 2001
  EXPECT_EQ(DayCount("000101") - DayCount("991231"), 1);  // the century: 99 and 00
  EXPECT_EQ(DayCount("960301") - DayCount("960228"), 2);  // leap year
  EXPECT_EQ(DayCount("950301") - DayCount("950228"), 1);
  EXPECT_EQ(DayCount("000301") - DayCount("000228"), 2);  // 2000 counts as a leap year
}

TEST(ReplySubject, Table) {
  struct Case {
    std::string subject;
    std::string reply;
    const char* why;
  };
  const Case cases[] = {
      {"hello", "RE:hello", "no prefix"},
      {"RE: hello", "RE: hello", "the blank after the colon stays"},
      {"RE: RE: hello", "RE: hello", "repeated prefixes fold into one"},
      {"Re: re:hello", "RE:hello", "RE in any case"},
      {"RE2: hello", "RE: hello", "numbered prefix"},
      {"RE*2: hello", "RE: hello", "numbered with *"},
      {"RE^12:RE: hello", "RE: hello", "numbered with ^, then a plain one"},
      {"RE: REPORT", "RE:REPORT", "RE starting a word after a prefix"},
      {"REPORT", "RE:REPORT", "RE starting a word"},
      {"Re2000 plan", "RE:Re2000 plan", "digits without a colon"},
      {"RE0: x", "RE:RE0: x", "number 0 is no prefix"},
      {"RE40000: x", "RE:RE40000: x", "number beyond 16 bits is no prefix"},
      {"RE: RE2 x", "RE: RE2 x", "scan ends at the last prefix found"},
      {"RE:", "RE:", "only a prefix"},
      {"", "RE:", "empty subject"},
      {"RE: \x82\xA0", "RE: \x82\xA0", "Japanese text after the prefix"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplySubject(c.subject), c.reply) << c.why;
}

// The input starts at the digits, and -1 means no usable number; the accepted range is 1 to 32767.
// The 20-digit case does not fit 64 bits either, so a sum that wrapped round could pass for a
// small number.
TEST(ReNumberParse, Table) {
  EXPECT_EQ(ReNumberParse("2: x"), 2);
  EXPECT_EQ(ReNumberParse("32767:"), 32767);
  EXPECT_EQ(ReNumberParse("32768:"), -1);
  EXPECT_EQ(ReNumberParse("99999999999999999999:"), -1);
  EXPECT_EQ(ReNumberParse("0:"), -1);
  EXPECT_EQ(ReNumberParse("12"), -1);  // text ends before the colon
  EXPECT_EQ(ReNumberParse("12x:"), -1);
  EXPECT_EQ(ReNumberParse(":"), -1);  // no digit
}

// The s suffix keeps the bytes after an embedded NUL, where a plain literal would end. SpaceCut
// stops at the first NUL and drops the blanks before it, so D and E are lost in the first case.
TEST(TextCuts, SpaceNulTrim) {
  EXPECT_EQ(SpaceCut("AB C\0D E"s), "ABC");
  EXPECT_EQ(SpaceCut("  J A 1  "), "JA1");
  EXPECT_EQ(NulCut("abc"), "abc");
  EXPECT_EQ(NulCut("ab\0c"s), "ab");
  EXPECT_EQ(NulTrim("\0\0\0"s), "");
  EXPECT_EQ(NulTrim("ab\0\0"s), "ab");
  EXPECT_EQ(NulTrim("a\0b\0"s), "a\0b"s);  // only trailing NULs go
}

TEST(IsKanjiLead, RangeEnds) {
  for (int c : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(IsKanjiLead(c)) << c;
  for (int c : {0x80, 0xA0, 0xDF, 0xFD, 0x41, 0x8140}) EXPECT_FALSE(IsKanjiLead(c)) << c;
}

TEST(SjisUpper, LettersOnlyNeverTrailBytes) {
  EXPECT_EQ(SjisUpper("ja1abc@jpn"), "JA1ABC@JPN");
  // 掲 is 8C 66: its trail byte is an 'f' that must stay as it is.
  EXPECT_EQ(SjisUpper(ToSjis("掲示板") + "all"), ToSjis("掲示板") + "ALL");
  // This kana is the byte B1. Taken for a lead byte, it would claim the b as its trail byte and
  // the b would stay lower case.
  EXPECT_EQ(SjisUpper(ToSjis("ｱ") + "b"), ToSjis("ｱ") + "B");  // half-width kana is one byte
}

TEST(LeadByteFix, Table) {
  struct Case {
    std::string in;
    std::string out;
    const char* why;
  };
  // Bytes pair up from the left: two 82s make one character, and of three the last is alone and
  // goes. Some literals are split because a hex escape takes in all hex digits after it, so an A
  // right behind \xA0 would become part of the number.
  const Case cases[] = {
      {"\x82\r\n", "\r\n", "a lone lead byte and the line end"},
      {"AB\x82\r\n", "AB\r\n", "lone lead byte before CR"},
      {"A\x82\xA0\r\n", "A\x82\xA0\r\n", "a whole character stays"},
      {"\x82\x82\r\n", "\x82\x82\r\n", "trail byte in the lead range"},
      {"\x82\x82\x82\r\n", "\x82\x82\r\n", "third lead byte is the lone one"},
      {"AB\x82", "AB\x82", "no LF at the end: unchanged"},
      {"\x82\xA0"
       "A",
       "\x82\xA0"
       "A",
       "three bytes without a line end keep their text"},
      {"A\x82\r\nBC\r\n", "A\r\nBC\r\n", "the stray byte goes, nothing after it"},
      {"\r\n", "\r\n", "just a line end"},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadByteFix(c.in), c.out) << c.why;
}

TEST(Trace, NamedRoutinesWriteTheirNames) {
  test::TestEnv env;
  AppState().TraceOn = true;
  MessageEntry e;
  MessageCut("1", e);
  SpaceCut("x");
  DayCount("900101");
  NulTrim("x");  // does not trace
  const std::string trace = env.Read("TRACE.TXT");
  for (const char* name : {" : MessageCut\r\n", " : SpaceCut\r\n", " : DayCount\r\n"})
    EXPECT_NE(trace.find(name), std::string::npos) << name;
  // The bare name is searched here, without the separator and line end used above, so a mention in
  // any form fails the test.
  EXPECT_EQ(trace.find("NulTrim"), std::string::npos);
}

}  // namespace
}  // namespace vxq

/*
 * Checks ReadForView, which joins a message file with its table entry and returns the raw text,
 * the converted text, the subject, the header size and whether HTML was found.
 */
#include "store/message_text.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "store/store_fixture.h"

namespace vxq::test {
namespace {

using MessageTextTest = StoreTest;

TEST_F(MessageTextTest, ReadsUpToEndMarkerAndFindsSubjectAndHeader) {
  Table().Append(Entry(4, "BF", "ALL", "JPN", "JA1AAA", "261220", "index title"));
  // The file's own Subject line wins over the index title. Reading stops after the /EX line, which
  // itself stays in the raw text.
  env.Write("4", "From: x\r\nSubject: hello\r\n\r\nbody\r\n/EX\r\nnot read\r\n");
  const auto m = ReadForView(4);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->raw, "From: x\r\nSubject: hello\r\n\r\nbody\r\n/EX\r\n");
  EXPECT_EQ(m->subject, "hello");
  EXPECT_EQ(m->headerLines, 2);
  EXPECT_FALSE(m->hasHtml);
}

TEST_F(MessageTextTest, SubjectMarkerConvertsJisTextAndTheIndexTitleStandsIn) {
  Table().Append(Entry(5, "BF", "ALL", "JPN", "JA1AAA", "261220", "news (JIS)"));
  env.Write("5", "\x1b$B$3$s\x1b(B<HTML>a<BR>b</HTML>\r\n");
  const auto m = ReadForView(5);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->subject, "news (JIS)");
  EXPECT_EQ(m->text, ToSjis("こん") + "a\r\nb\r\n");
  EXPECT_TRUE(m->hasHtml);
  // Without a header in the file the count is -1, not 0.
  EXPECT_EQ(m->headerLines, -1);
}

TEST_F(MessageTextTest, NoEntryOrNoFileGivesNothing) {
  Table().Append(Entry(6, "BF"));
  EXPECT_FALSE(ReadForView(6));  // its file is missing
  EXPECT_FALSE(ReadForView(7));
  // Zero is no message number and must give nothing, like an unknown one.
  EXPECT_FALSE(ReadForView(0));
}

}  // namespace
}  // namespace vxq::test

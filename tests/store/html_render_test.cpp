/*
 * Feeds HtmlRender a table of strings and checks two results for each: the returned text and the
 * MsgHasHtml flag, which reports whether an HTML part was found and rendered.
 */
#include "store/html_render.h"

#include <gtest/gtest.h>

namespace vxq {
namespace {

TEST(HtmlRender, Cases) {
  // In the rows without a complete start and end tag in that order, the input must come back byte
  // for byte and the flag must end up false. An empty part still counts as HTML, so the flag is
  // true there although the output is empty.
  struct Case {
    const char* why;
    std::string in;
    std::string out;
    bool html;
  } cases[] = {
      {"no end tag: unchanged", "a<HTML>b", "a<HTML>b", false},
      {"no start tag: unchanged", "a</HTML>b", "a</HTML>b", false},
      {"end tag before the start tag: no part", "x</html>y<html>z", "x</html>y<html>z", false},
      {"head with title dropped, br and p break lines",
       "<html><head><title>T</title></head><body>a<br>b<p>c</body></html>", "a\r\nb\r\nc", true},
      {"&gt; renders as >", "<HTML>1 &gt; 0</HTML>", "1 > 0", true},
      {"quot entities render as double quotes", "<HTML>&quot;w&quot;</HTML>", "\"w\"", true},
      {"other entities lose only their &", "<HTML>a&amp;b&lt;</HTML>", "aamp;blt;", true},
      {"a q in a word stays", "<HTML>quick quote</HTML>", "quick quote", true},
      {"line breaks of the source vanish", "<HTML>a\r\nb</HTML>", "ab", true},
      {"text around the part kept exactly", "top\r\n<HTML>x</HTML>\r\nend\r\n",
       "top\r\nx\r\nend\r\n", true},
      {"tags in any case", "<Html>a<Br>b<P>c</hTmL>", "a\r\nb\r\nc", true},
      {"after </HEAD> the next tag is still dropped", "<HTML><HEAD>h</HEAD>x<B>y</HTML>", "y",
       true},
      {"a double-byte character whose second byte is q", "<HTML>\x83quot;</HTML>", "\x83quot;",
       true},
      {"empty part", "<HTML></HTML>", "", true},
  };
  for (const Case& c : cases) {
    // The flag is global and outlives each call, so it is preset to the opposite of the expected
    // value. A call that left it untouched would then fail in every row.
    MsgHasHtml() = !c.html;
    EXPECT_EQ(HtmlRender(c.in), c.out) << c.why;
    EXPECT_EQ(MsgHasHtml(), c.html) << c.why;
  }
}

}  // namespace
}  // namespace vxq

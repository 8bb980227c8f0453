#include "store/html_render.h"

#include "core/text_utils.h"
#include "store/store_text.h"

namespace vxq {

bool& MsgHasHtml() {
  static bool flag = false;
  return flag;
}

namespace {

// Whether `upper` (already in upper case) holds `what` at `i`.
bool At(const std::string& upper, size_t i, const char* what) {
  return upper.compare(i, std::char_traits<char>::length(what), what) == 0;
}

}  // namespace

std::string HtmlRender(const std::string& text) {
  const std::string upper = UpperAscii(text);
  const size_t p1 = upper.find("<HTML>");
  // The end tag is looked for after the start tag: one standing before it would make the
  // text between the two appear twice.
  const size_t p2 = p1 == std::string::npos ? p1 : upper.find("</HTML>", p1 + 6);
  if (p2 == std::string::npos) {
    MsgHasHtml() = false;
    return text;
  }
  MsgHasHtml() = true;
  std::string out;
  bool inTag = false;
  bool inHead = false;
  for (size_t i = p1 + 6; i <= p2; ++i) {
    const char c = text[i];
    if (c == '<') {
      inTag = true;
      if (At(upper, i, "<P>")) {
        out += "\r\n";
        i += 2;
        inTag = false;
      }
      if (At(upper, i, "<BR>")) {
        out += "\r\n";
        i += 3;
        inTag = false;
      }
      if (At(upper, i, "<HEAD>")) {
        i += 5;
        inHead = true;
      }
      if (At(upper, i, "</HEAD>")) {
        i += 6;
        inHead = false;
      }
    } else if (c == '>') {
      inTag = false;
    } else if (c == '&') {
      if (text.compare(i, 4, "&gt;") == 0) {
        out += '>';
        i += 3;
      }
    } else if (c == 'q' && text.compare(i, 5, "quot;") == 0) {
      out += '"';
      i += 4;
    } else if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      // A double-byte character is one character: its second byte is never read as markup.
      const bool pair = IsKanjiLead(static_cast<unsigned char>(c)) && i + 1 < p2;
      if (!inTag && !inHead) out.append(text, i, pair ? 2 : 1);
      if (pair) ++i;
    }
  }
  return text.substr(0, p1) + out + text.substr(p2 + 7);
}

}  // namespace vxq

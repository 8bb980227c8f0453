// Building the page's HTML: every text that is not the program's own goes through Escape.
#pragma once

#include <string>
#include <string_view>

namespace vxq::web {

// UTF-8 text made safe inside an element or a quoted attribute: & < > " ' as entities, and
// control characters other than TAB and the line ends as U+FFFD.
std::string Escape(std::string_view utf8);
// Engine bytes (CP932, as a peer wrote them) shown on the page: converted, then escaped.
std::string EscapeSjis(std::string_view cp932);
// A query value (UTF-8) percent-encoded for a link.
std::string UrlEncode(std::string_view utf8);

// The texts of the page in the language of the request being answered (UTF-8 literals).
std::string Say(const char* japanese, const char* english);
bool English();

// A whole page: the head (title, the style sheet, the script, the phone's viewport), the
// navigation bar and `body`. `title` and `body` are HTML already; `here` is the page's own
// address, where the language switch comes back to; `logOut` offers to log out.
std::string Page(const std::string& title, const std::string& body, const std::string& token,
                 const std::string& here, bool logOut);
// Whether an address from a form is one of this page's own ("/..." with nothing that could
// lead elsewhere): only such an address is ever sent back as a redirect.
bool OwnAddress(const std::string& address);

// The style sheet and the script the pages load, served by the program itself.
std::string_view StyleSheet();
std::string_view Script();

}  // namespace vxq::web

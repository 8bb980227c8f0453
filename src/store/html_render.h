// The plain-text rendering of the HTML part of a message, for the text viewer.
#pragma once

#include <string>

namespace vxq {

// Renders the part between "<HTML>" and "</HTML>" (any letter case) as plain text and
// returns it with the text before and after unchanged; without such a part the text comes
// back as it was. Sets `MsgHasHtml`.
std::string HtmlRender(const std::string& text);

// Whether the last rendered message had an HTML part (read by the viewer).
bool& MsgHasHtml();

}  // namespace vxq

// A stored message read as the text viewer shows it.
#pragma once

#include <optional>
#include <string>

#include "store/bbs_header.h"

namespace vxq {

struct ViewedMessage {
  std::string raw;       // the lines read (up to and with a "/EX" line), each with CR LF
  std::string text;      // what the viewer shows: HTML rendered, JIS or EUC converted
  std::string subject;   // the first "Subject: " line's value, else the index title
  int headerLines = -1;  // lines before the first empty line; -1 when there is none
  bool hasHtml = false;
  // A message stored as FBB showed it: its header block, which the viewer shows in its header
  // strip; `text` is then the text alone and `headerLines` -1.
  std::optional<BbsHeaderBlock> bbsHeader;
};

// Reads message `number`; nothing when it has no entry or its file cannot be read.
std::optional<ViewedMessage> ReadForView(long number);

// Whether a subject caption asks for JIS or EUC conversion ("[JIS]", "(EUC)", ...).
bool HasCodeMarker(const std::string& caption);

}  // namespace vxq

/*
 * Reads a stored message into the form the viewer shows. The steps build on each other: lines are
 * collected, a BBS header block is looked for, HTML is rendered, and character codes are converted
 * last.
 */
#include "store/message_text.h"

#include "core/nkf.h"
#include "core/paths.h"
#include "store/html_render.h"
#include "store/message_table.h"
#include "store/store_text.h"

namespace vxq {

bool HasCodeMarker(const std::string& caption) {
  for (const char* marker : {"[JIS]", "(JIS)", "<JIS>", "[EUC]", "<EUC>", "(EUC)"})
    if (caption.find(marker) != std::string::npos) return true;
  return false;
}

std::optional<ViewedMessage> ReadForView(long number) {
  if (number == 0) return std::nullopt;
  const int index = EntryLookup(number);
  if (index < 0) return std::nullopt;
  const MessageEntry& entry = Table()[index];
  std::string data;
  if (!ReadFile(MessageFilePath(entry.Number), data)) return std::nullopt;
  ViewedMessage m;
  bool subjectFound = false;
  int count = 0;
  for (const std::string& line : SplitLines(data)) {
    // `count` is raised after this test, so six lines before the first empty one give 6.
    if (line.empty() && m.headerLines < 0) m.headerLines = count;
    ++count;
    if (!subjectFound && line.compare(0, 9, "Subject: ") == 0) {
      m.subject = line.substr(9);
      subjectFound = true;
    }
    m.raw += line + "\r\n";
    if (line == "/EX") break;
  }
  if (!subjectFound) m.subject = entry.Title;
  m.bbsHeader = FindBbsHeader(m.raw);
  if (m.bbsHeader) {
    if (!m.bbsHeader->subject.empty()) m.subject = m.bbsHeader->subject;
    m.headerLines = -1;
  }
  m.text = HtmlRender(m.bbsHeader ? std::string(BbsText(m.raw)) : m.raw);
  // HtmlRender has just set this flag; another render in between would overwrite it.
  m.hasHtml = MsgHasHtml();
  // Needs the final subject, as a marker in the header block's subject or the index title counts
  // too.
  if (HasCodeMarker("Subject: " + m.subject)) {
    m.text = NkfToSjis(m.text);
    m.subject = NkfToSjis(m.subject);
  }
  return m;
}

}  // namespace vxq

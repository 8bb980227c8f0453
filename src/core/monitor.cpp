#include "core/monitor.h"

#include <exception>

#include "core/log.h"
#include "core/services.h"
#include "core/text_utils.h"

namespace vxq {

namespace {

constexpr size_t kMonitorBound = 30000;  // window text plus new text reaching this ...
constexpr size_t kMonitorDrop = 6000;    // ... drops this much from the front

// A lead byte that ended the previous chunk, waiting for its trail byte.
std::string& Carry() {
  static std::string carry;
  return carry;
}

}  // namespace

std::string NormaliseLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') continue;
    out += c;
    if (c == '\r') out += '\n';
  }
  return out;
}

bool EndsWithLoneLead(const std::string& text) {
  bool lead = false;
  for (char c : text) lead = IsKanjiLead(static_cast<unsigned char>(c)) ? !lead : false;
  return lead;
}

std::string ShowControls(const std::string& text) {
  static constexpr const char* kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                             "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                             "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                             "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n' || c == '\t' || (byte >= 0x20 && byte != 0x7F)) {
      out += c;
    } else {
      out += '<';
      out += byte == 0x7F ? "DEL" : kNames[byte];
      out += '>';
    }
  }
  return out;
}

void MonitorText::Append(const std::string& chunk) { text_ += chunk; }

void MonitorText::DropFront(size_t n) {
  // Cut at a character boundary, so the window never starts with a stray trail byte.
  size_t cut = 0;
  while (cut < n && cut < text_.size())
    cut += IsKanjiLead(static_cast<unsigned char>(text_[cut])) ? 2 : 1;
  if (cut > text_.size()) cut = text_.size();
  text_.erase(0, cut);
  droppedTotal_ += cut;
}

MonitorText& Monitor() {
  static MonitorText monitor;
  return monitor;
}

void ResetPrtInfo() { Carry().clear(); }

void PrtInfo(const std::string& text) {
  int statement = 10;
  try {
    std::string t = Carry() + text;
    statement = 30;
    t = ShowControls(NormaliseLineEnds(t));
    statement = 20;
    MonitorText& m = Monitor();
    // Bounded by what is appended, line ends made whole (a lone CR grows by its LF) and
    // controls shown. A single chunk larger than the drop would otherwise let the text grow
    // without end.
    while (!m.Text().empty() && m.Text().size() + t.size() >= kMonitorBound)
      m.DropFront(kMonitorDrop);
    statement = 40;
    if (EndsWithLoneLead(t)) {
      Carry() = t.substr(t.size() - 1);
      t.pop_back();
    } else {
      Carry().clear();
    }
    statement = 50;
    t = LeadByteFix(t);
    statement = 60;
    m.Append(t);
    Ui().MonitorChanged();
  } catch (const std::exception& e) {
    ShowFailed("PrtInfo", e, statement, text);
  }
}

void PrtSent(const std::string& text) {
  const std::string& shown = Monitor().Text();
  const bool lineStart = Carry().empty() && (shown.empty() || shown.back() == '\n');
  PrtInfo((lineStart ? "" : "\r\n") + std::string(kSentMark) + text);
}

}  // namespace vxq

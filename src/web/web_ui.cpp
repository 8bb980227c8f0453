#include "web/web_ui.h"

namespace vxq::web {

namespace {
constexpr size_t kNotesKept = 40;
constexpr size_t kMessagesKept = 20;
}  // namespace

const char* PanelKey(int panel) {
  static const char* const keys[kPanelCount] = {"info",  "rcv", "title", "call",
                                                "atbbs", "to",  "status"};
  return panel >= 0 && panel < kPanelCount ? keys[panel] : "";
}

void WebUi::Note(const std::string& text) {
  notes_.push_back(text);
  while (notes_.size() > kNotesKept) notes_.pop_front();
}

void WebUi::MessageBox(const std::string& text, BoxIcon icon, const std::string& title) {
  inner_.MessageBox(text, icon, title);
  Note(text);
  if (messages_.size() < kMessagesKept) messages_.push_back(text);
}

bool WebUi::Ask(const std::string& text, BoxIcon icon, const std::string& title) {
  Note(text);
  // Said where the answers of a terminal go, without waiting for one: a page's request or a
  // run must not stop at a question nobody sees.
  inner_.MessageBox(text + " (answered No)", icon, title);
  return false;
}

void WebUi::SetPanelText(Panel panel, const std::string& text) {
  inner_.SetPanelText(panel, text);
  const auto i = static_cast<size_t>(panel);
  if (i < panels_.size()) panels_[i] = text;
}

void WebUi::ShowNotice(const std::string& text) {
  inner_.ShowNotice(text);
  Note(text);
}

std::vector<std::string> WebUi::TakeMessages() {
  std::vector<std::string> taken;
  taken.swap(messages_);
  return taken;
}

}  // namespace vxq::web

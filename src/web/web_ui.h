// The engine's user interface while the web page serves: everything still goes to the inner
// interface (the terminal's lines, the journal under systemd), and the page keeps what it
// shows: the panel texts, the notices of the runs, and the message boxes an action raised.
#pragma once

#include <array>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/ui_seam.h"

namespace vxq::web {

inline constexpr int kPanelCount = 7;

class WebUi final : public UserInterface {
 public:
  explicit WebUi(UserInterface& inner) : inner_(inner) {}

  void MessageBox(const std::string& text, BoxIcon icon, const std::string& title) override;
  // Nobody can answer on the page in the middle of an engine call: No, said on the inner
  // interface.
  bool Ask(const std::string& text, BoxIcon icon, const std::string& title) override;
  void SetPanelText(Panel panel, const std::string& text) override;
  void SetStopEnabled(bool e) override { inner_.SetStopEnabled(e); }
  void SetComposeEnabled(bool e) override { inner_.SetComposeEnabled(e); }
  void SetBusyPointer(bool b) override { inner_.SetBusyPointer(b); }
  void MonitorChanged() override { inner_.MonitorChanged(); }
  void ShowNotice(const std::string& text) override;
  void HideNotice() override { inner_.HideNotice(); }
  [[noreturn]] void EndProgram(int status) override {
    inner_.EndProgram(status);
    std::exit(status);
  }

  // The panel texts (engine bytes), in the order of Panel.
  const std::array<std::string, kPanelCount>& Panels() const { return panels_; }
  // The last notices and message boxes of the runs, oldest first (engine bytes).
  const std::deque<std::string>& Notes() const { return notes_; }
  // The message boxes raised since the last call: what an action tells its user.
  std::vector<std::string> TakeMessages();

 private:
  void Note(const std::string& text);
  UserInterface& inner_;
  std::array<std::string, kPanelCount> panels_;
  std::deque<std::string> notes_;
  std::vector<std::string> messages_;
};

// The name of a panel on the page ("info", "rcv", ...).
const char* PanelKey(int panel);

}  // namespace vxq::web

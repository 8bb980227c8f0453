// The user-interface seam of `vxq`: panel texts and messages go to the terminal.
#pragma once

#include <cstddef>

#include "core/ui_seam.h"

namespace vxq::cli {

class TerminalUi final : public UserInterface {
 public:
  // `timeStamps`: each line printed (panel texts, notices, messages, the monitor with
  // --monitor) begins with the local date and time (a long-running verb's output read later).
  explicit TerminalUi(bool showMonitor, bool timeStamps = false)
      : showMonitor_(showMonitor), timeStamps_(timeStamps) {}
  void MessageBox(const std::string& text, BoxIcon icon, const std::string& title) override;
  bool Ask(const std::string& text, BoxIcon icon, const std::string& title) override;
  void SetPanelText(Panel panel, const std::string& text) override;
  void SetStopEnabled(bool) override {}
  void SetComposeEnabled(bool) override {}
  void SetBusyPointer(bool) override {}
  void MonitorChanged() override;
  void ShowNotice(const std::string& text) override;
  [[noreturn]] void EndProgram(int status) override;
  // `text` with the date and time at the start of each line, when time stamps are on.
  std::string StampedLines(const std::string& text) const;

 private:
  bool showMonitor_;
  bool timeStamps_;
  bool monitorLineStart_ = true;  // the monitor output printed so far ends a line
  size_t monitorShown_ = 0;       // monitor bytes already printed (counted from the first byte)
};

}  // namespace vxq::cli

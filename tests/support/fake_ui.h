// A user-interface double that records what the engine showed and answers questions from a
// queue (No when the queue is empty).
#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ui_seam.h"

namespace vxq::test {

struct ShownBox {
  std::string text;  // engine bytes (CP932)
  BoxIcon icon;
  std::string title;
  bool question;
};

// Thrown by EndProgram so a test can see that the program would have ended.
struct ProgramEnded : std::runtime_error {
  int status;
  explicit ProgramEnded(int s) : std::runtime_error("program ended"), status(s) {}
};

class FakeUi : public UserInterface {
 public:
  std::vector<ShownBox> boxes;
  std::deque<bool> answers;
  std::map<Panel, std::string> panels;
  std::vector<std::pair<Panel, std::string>> panelHistory;
  bool stopEnabled = false;
  bool composeEnabled = true;
  bool busy = false;
  std::vector<std::string> notices;
  bool noticeShown = false;
  std::vector<double> progress;

  void MessageBox(const std::string& text, BoxIcon icon, const std::string& title) override {
    boxes.push_back({text, icon, title, false});
  }
  bool Ask(const std::string& text, BoxIcon icon, const std::string& title) override {
    boxes.push_back({text, icon, title, true});
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void SetPanelText(Panel p, const std::string& text) override {
    panels[p] = text;
    panelHistory.emplace_back(p, text);
  }
  void SetStopEnabled(bool e) override { stopEnabled = e; }
  void SetComposeEnabled(bool e) override { composeEnabled = e; }
  void SetBusyPointer(bool b) override { busy = b; }
  void Beep() override { ++beeps; }
  int beeps = 0;
  void ShowNotice(const std::string& text) override {
    notices.push_back(text);
    noticeShown = true;
  }
  void HideNotice() override { noticeShown = false; }
  void ProgressBegin() override { progress.push_back(-1.0); }
  void ProgressStep(double f) override { progress.push_back(f); }
  void ProgressEnd() override { progress.push_back(1.0); }
  [[noreturn]] void EndProgram(int status) override { throw ProgramEnded(status); }
};

}  // namespace vxq::test

// The engine's one way to reach the user. The windows, the `vxq` program and the tests each
// implement it. All texts are engine bytes (CP932); implementations convert at their edge.
#pragma once

#include <string>

namespace vxq {

// Stop: a failure that ends what was asked (the line cannot be opened); None: a plain box.
enum class BoxIcon { Exclamation, Information, Question, Stop, None };

// The panels of the operation panel window and the main window's status bar that the engine
// writes to.
enum class Panel {
  Info,       // pnlInfo of the operation panel
  Rcv,        // pnlRcv
  Title,      // pnlTitle
  Call,       // pnlCall
  Atbbs,      // pnlAtbbs
  ToField,    // pnlToField
  StatusBar1  // pnl3DStatBar1 of the main window
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A message box with an OK button.
  virtual void MessageBox(const std::string& text, BoxIcon icon, const std::string& title) = 0;
  // A question with Yes and No buttons; true for Yes.
  virtual bool Ask(const std::string& text, BoxIcon icon, const std::string& title) = 0;
  // The same, with No as the button that Enter presses: for a question whose Yes throws the
  // user's work away.
  virtual bool AskDefaultNo(const std::string& text, BoxIcon icon, const std::string& title) {
    return Ask(text, icon, title);
  }

  virtual void SetPanelText(Panel panel, const std::string& text) = 0;
  virtual void SetStopEnabled(bool enabled) = 0;     // cmdComStop
  virtual void SetComposeEnabled(bool enabled) = 0;  // cmdBull, cmdMail, cmdFollowup, cmdReply
  virtual void SetBusyPointer(bool busy) = 0;        // hourglass or default pointer
  virtual void Beep() {}

  // The monitor text (an engine object) changed; a window may repaint it.
  virtual void MonitorChanged() {}

  // A notice window without buttons (frmInfo), shown until HideNotice.
  virtual void ShowNotice(const std::string& /*text*/) {}
  virtual void HideNotice() {}

  // The progress bar of a long operation (index load, compaction, mailbox load): Begin draws
  // the quarter marks, Step fills to the fraction done, End fills the whole bar.
  virtual void ProgressBegin() {}
  virtual void ProgressStep(double /*fraction*/) {}
  virtual void ProgressEnd() {}

  // Ends the program at once (the error reporter's last resort). Does not return.
  [[noreturn]] virtual void EndProgram(int status) = 0;
};

}  // namespace vxq

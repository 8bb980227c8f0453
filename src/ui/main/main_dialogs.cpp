// The settings dialogs that the menus and the list menu button open, and the terminal window.
#include "autopilot/ui/frm_auto_config.h"
#include "autopilot/ui/frm_fwd_config.h"
#include "exchange/ui/frm_down_set.h"
#include "link/ui/frm_terminal.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

namespace {

template <typename Dialog>
std::function<void()> Opens(QWidget* parent) {
  return [parent] {
    Dialog dialog(parent);
    dialog.exec();
  };
}

}  // namespace

void frmMain::InstallDialogs() {
  SetCommand("mnuAutoPilotConfig", Opens<frmAutoConfig>(this));
  SetCommand("mnuFWDConfig", Opens<frmFWDConfig>(this));
  SetCommand("mnuTerm", [this] { OpenTerminal(); });
}

void frmMain::OpenTerminal() {
  // One terminal for the program's life: its display keeps what the user saw.
  if (!terminal_) terminal_ = std::make_unique<frmTerminal>();
  terminal_->Open();
}

}  // namespace vxq::ui

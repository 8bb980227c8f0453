// The settings dialogs that the menus and the list menu button open, and the terminal window.
#include <QComboBox>

#include "autopilot/ui/frm_auto_config.h"
#include "autopilot/ui/frm_fwd_config.h"
#include "autopilot/ui/frm_list_next.h"
#include "config/ui/frm_menu_set.h"
#include "config/ui/frm_time_kill.h"
#include "config/ui/frm_user_dir.h"
#include "exchange/ui/frm_djl_set_up.h"
#include "autopilot/ui/frm_down_set.h"
#include "exchange/ui/frm_server_set.h"
#include "exchange/ui/frm_spool_setup.h"
#include "autopilot/ui/frm_terminal.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

namespace {

// Returns a command that builds a fresh dialog each time it runs, so nothing typed into a widget
// outlives its closing. exec() blocks until the dialog is closed, and its result is dropped: this
// form suits only dialogs after which the main window has nothing to update.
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
  SetCommand("mnuDownLoad", Opens<frmDownSet>(this));
  SetCommand("mnuDownset", Opens<frmListNext>(this));
  SetCommand("mnuUserDir", Opens<frmUserDir>(this));
  SetCommand("mnuServerSet", Opens<frmServerSet>(this));
  SetCommand("mnuDJLSet", Opens<frmDJLSetUp>(this));
  SetCommand("mnuSpoolDir", Opens<frmSpoolSetup>(this));
  // The list is built again only when the dialog was accepted; a cancelled one leaves the lines
  // and the selection alone.
  SetCommand("mnuTimeKill", [this] {
    frmTimeKill dialog(this);
    if (dialog.exec() == QDialog::Accepted) ListBuild("!K");
  });
  SetCommand("cmdMenuSet", [this] {
    frmMenuSet dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Refilling clears the selector, so a current entry has to be set again afterwards. Setting it
    // from code does not emit `activated`, so the list itself is not rebuilt here.
    ShowListMenuLabels();
    cboList->setCurrentIndex(0);
  });
}

void frmMain::OpenTerminal() {
  // One terminal for the program's life: its display keeps what the user saw.
  if (!terminal_) terminal_ = std::make_unique<frmTerminal>();
  terminal_->Open();
}

}  // namespace vxq::ui

#include "ui/main/start_commands.h"

#include "ui/main/frm_main.h"

namespace vxq::ui {

void InstallStartCommands(frmMain& /*window*/) {}

}  // namespace vxq::ui

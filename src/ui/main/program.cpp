#include "ui/main/program.h"

#include "autopilot/connect.h"
#include "compose/ui/compose_windows.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/ui/frm_timer.h"
#include "link/serial_link.h"
#include "link/ui/frm_panel.h"
#include "ui/common/qt_services.h"
#include "ui/common/window_place.h"
#include "ui/main/engine_commands.h"
#include "ui/main/frm_main.h"
#include "ui/main/message_list.h"

namespace vxq::ui {

Program::Program(QtUi& ui) : ui_(ui) {}
Program::~Program() { RemoveEngineCommands(); }

bool Program::Start(const std::vector<std::string>& commandLine, const std::string& programDir,
                    int splashPauseMs) {
  if (VXQNEWSInit(commandLine, programDir)) {
    Ui().MessageBox(FirstStartGreeting() + ToSjis("\r\n\r\n設定ファイル ") +
                        AppState().SettingsPath +
                        ToSjis(" を編集するか、vxq set で設定してから起動してください。"),
                    BoxIcon::Information, kBoxTitle);
    return false;
  }
  timers_ = std::make_unique<frmTimer>();
  panel_ = std::make_unique<frmPanel>();
  panel_->AttachTo(ui_);
  panel_->SetLinkHooks({[] { Disconnect(); }, [] { ComClose(); }});
  // The program ends with the main window, not with its companions.
  panel_->setAttribute(Qt::WA_QuitOnClose, false);

  main_ = std::make_unique<frmMain>();
  main_->splashPauseMs = splashPauseMs;
  main_->AttachTo(ui_);
  main_->SetPanel(panel_.get());
  // Each minute the clock first, then the engine's jobs.
  QObject::connect(timers_.get(), &frmTimer::minuteTick, main_.get(), &frmMain::ShowClock);
  InstallEngineCommands(*main_, *timers_);
  // Owned by the main window.
  main_->SetComposeWindows(new ComposeWindows(main_->lstMenu, main_.get()));
  // The first use of the main window loads it; its first list loads the index.
  main_->Load();
  main_->ListBuild("!K");
  panel_->Open();
  const Qt::WindowStates state = main_->windowState();
  RestoreWinPos(main_.get(), "Main");
  main_->setWindowState(state);
  main_->show();
  main_->ShowStartTexts();
  AppState().InComm = false;
  timers_->EnableScheduler();
  return true;
}

}  // namespace vxq::ui

#include "ui/main/program.h"

#include <QScreen>
#include <QTimer>

#include "autopilot/connect.h"
#include "compose/ui/compose_windows.h"
#include "config/settings.h"
#include "config/startup.h"
#include "config/ui/frm_setup.h"
#include "config/win_pos.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/ui/frm_timer.h"
#include "exchange/exchange_hooks.h"
#include "link/line.h"
#include "link/ui/frm_monitor.h"
#include "link/ui/frm_panel.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_translations.h"
#include "ui/common/window_place.h"
#include "ui/main/desktop_hooks.h"
#include "ui/main/engine_commands.h"
#include "ui/main/frm_main.h"
#include "ui/main/message_list.h"
#include "ui/main/setup_commands.h"

namespace vxq::ui {

Program::Program(QtUi& ui) : ui_(ui) {}
Program::~Program() { RemoveDesktopHooks(); }

void Program::OpenSetup() {
  frmSetup dialog(main_.get());
  // The commands of a changed mode are enabled or disabled at once.
  if (dialog.exec() == QDialog::Accepted && main_) {
    main_->SetModeCommands();
    main_->ApplyLanguage();
  }
}

bool Program::Start(const std::vector<std::string>& commandLine, const std::string& programDir,
                    int splashPauseMs) {
  if (const std::string problem = SettingsFileProblem(
          SettingsPathFor(programDir.empty() ? DefaultProgramDir() : programDir, commandLine));
      !problem.empty()) {
    Ui().MessageBox(problem, BoxIcon::Exclamation, kBoxTitle);
    exitStatus_ = 1;
    return false;
  }
  InstallDesktopHooks(*this);
  const bool firstStart = VXQNEWSInit(commandLine, programDir);
  qtTexts_ = InstallQtTranslations(AppState().LanguageEnglish != 1);
  if (firstStart) {
    // Greeting, the setup dialog, and the end either way: the next start runs on what it wrote.
    AppState().FirstStart = true;
    Ui().MessageBox(FirstStartGreeting(), BoxIcon::Information, kBoxTitle);
    LoadSettings(true);
    AppState().FirstStart = false;
    return false;
  }
  // Before the index is read: a table loaded while another program still writes the store
  // would lose that program's messages at the next compaction.
  storeLock_ = TakeStoreLock("vxqnews");
  if (storeLock_.Refused()) {
    Ui().MessageBox(storeLock_.Refusal(), BoxIcon::Exclamation, kBoxTitle);
    exitStatus_ = storeLock_.Busy() ? kStoreBusyStatus : 1;
    return false;
  }
  timers_ = std::make_unique<frmTimer>();
  panel_ = std::make_unique<frmPanel>();
  panel_->AttachTo(ui_);
  panel_->SetLinkHooks({DisconnectLineInUse, [] {
                          if (Line* link = LineInUse()) link->ComClose();
                        }});
  // The program ends with the main window, not with its companions.
  panel_->setAttribute(Qt::WA_QuitOnClose, false);

  main_ = std::make_unique<frmMain>();
  main_->splashPauseMs = splashPauseMs;
  main_->AttachTo(ui_);
  main_->SetPanel(panel_.get());
  InstallEngineCommands(*main_, *timers_);
  InstallSetupCommands(*main_);
  // Owned by the main window.
  main_->SetComposeWindows(new ComposeWindows(main_->lstMenu, main_.get()));
  // The first use of the main window loads it; its first list loads the index.
  main_->Load();
  main_->ListBuild("!K");
  ClearInterruptedWork();
  panel_->Open();
  const Qt::WindowStates state = main_->windowState();
  const bool mainStored = HasStoredWinPos("Main");
  RestoreWinPos(main_.get(), "Main");
  if (!mainStored) {
    main_->SizeForListLines(25);
    if (const QScreen* screen = main_->screen()) main_->move(screen->availableGeometry().topLeft());
  }
  main_->setWindowState(state);
  main_->show();
  // Once the window manager has framed the main window, its frame and layout are known.
  QTimer::singleShot(kFramedAfterMs, main_.get(), [this, mainStored] {
    if (main_->windowState() == Qt::WindowNoState) {
      if (!mainStored) main_->SizeForListLines(25);
      KeepOnScreen(main_.get());
    }
    PlaceCompanions(!mainStored);
  });
  main_->ShowStartTexts();
  AppState().InComm = false;
  timers_->EnableScheduler();
  return true;
}

void Program::PlaceCompanions(bool mainMayGiveWay) {
  // The panel and the monitor of a first start go beside or below the main window, not
  // under it or each other, where the user would never find them; a stored place is kept
  // on the screen.
  const QScreen* screen = main_->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QList<QRect> stored;
  QList<QWidget*> fresh;
  const std::pair<QWidget*, const char*> companions[] = {{panel_.get(), "Panel"},
                                                         {main_->Monitor(), "Monitor"}};
  for (const auto& [window, name] : companions) {
    if (!window->isVisible() || window->isMinimized() || window->isMaximized()) continue;
    if (HasStoredWinPos(name)) {
      KeepOnScreen(window);
      stored << window->frameGeometry();
    } else {
      fresh << window;
    }
  }
  // Places for the fresh ones beside or below the main window's frame, or none.
  auto placeAll = [&](const QRect& mainFrame) -> std::optional<QList<QRect>> {
    QList<QRect> taken = stored;
    QList<QRect> places;
    for (QWidget* w : fresh) {
      const int border = w->frameGeometry().width() - w->width();
      const auto place = CompanionPlace(mainFrame, taken, w->frameGeometry().size(), area,
                                        w->minimumWidth() + border);
      if (!place) return std::nullopt;
      taken << *place;
      places << *place;
    }
    return places;
  };
  QRect mainFrame = main_->frameGeometry();
  std::optional<QList<QRect>> places = placeAll(mainFrame);
  if (!places && mainMayGiveWay && main_->windowState() == Qt::WindowNoState) {
    // A small screen: the main window of a first start makes room below it.
    int tallest = 0;
    for (const QWidget* w : fresh) tallest = std::max(tallest, w->frameGeometry().height());
    const int border = mainFrame.height() - main_->height();
    const int height = area.bottom() + 1 - mainFrame.top() - tallest - 4 - border;
    if (height >= main_->minimumSizeHint().height()) {
      main_->resize(main_->width(), height);
      mainFrame.setHeight(height + border);
      places = placeAll(mainFrame);
    }
  }
  if (!places) return;  // no room on this screen: they stay where the window manager put them
  for (int i = 0; i < fresh.size(); ++i) {
    const QRect& p = (*places)[i];
    const QRect inner = fresh[i]->geometry();
    const QRect frame = fresh[i]->frameGeometry();
    fresh[i]->setGeometry(p.left() + inner.left() - frame.left(),
                          p.top() + inner.top() - frame.top(),
                          p.width() - (frame.width() - inner.width()),
                          p.height() - (frame.height() - inner.height()));
  }
}

}  // namespace vxq::ui

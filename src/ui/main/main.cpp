// vxqnews: the desktop program. The command line is empty or the path of a settings file.
#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/log.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/ui/frm_open.h"
#include "core/ui/frm_timer.h"
#include "link/ui/frm_panel.h"
#include "store/store_hooks.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/main/start_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  static vxq::ui::QtUi qtUi;
  static vxq::ui::QtPump qtPump;
  vxq::InstallServices(&qtUi, nullptr, &qtPump);
  vxq::InstallStoreHooks();

  std::vector<std::string> commandLine;
  for (const QString& a : app.arguments().mid(1)) commandLine.push_back(a.toStdString());

  // The trace log is for diagnosis only: VXQNEWS_TRACE=1 turns it on.
  const std::string dir = vxq::EnterProgramDir();
  const char* trace = std::getenv("VXQNEWS_TRACE");
  vxq::G().TraceOn = trace && *trace && std::strcmp(trace, "0") != 0;
  vxq::Trace("Main");
  if (vxq::VXQNEWSInit(commandLine, dir)) {
    qtUi.MessageBox(vxq::FirstStartGreeting() + vxq::Sj("\r\n\r\n設定ファイル ") +
                        vxq::G().SettingsPath +
                        vxq::Sj(" を編集するか、vxq set で設定してから起動してください。"),
                    vxq::BoxIcon::Information, vxq::kBoxTitle);
    return 0;
  }
  vxq::ui::frmTimer timers;
  {
    // The message index loads behind the splash, after its pause.
    vxq::ui::frmOpen splash;
    qtUi.SetProgressTarget(splash.picProgress);
    splash.ShowAndPause(timers);
    qtUi.SetProgressTarget(nullptr);
  }
  vxq::ui::frmPanel panel;
  panel.AttachTo(qtUi);
  // The program ends with the main window, not with its companions.
  panel.setAttribute(Qt::WA_QuitOnClose, false);
  panel.Open();
  vxq::ui::StartWindow window;
  window.show();
  vxq::G().InComm = false;
  timers.EnableScheduler();
  const int status = app.exec();
  panel.close();
  return status;
}

// vxqnews: the desktop program. The command line is empty or the path of a settings file.
#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/startup.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/state.h"
#include "ui/common/product_logo.h"
#include "ui/common/qt_services.h"
#include "ui/main/program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setWindowIcon(vxq::ui::ProductWindowIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("vxqnews"));
  static vxq::ui::QtUi qtUi;
  static vxq::ui::QtPump qtPump;
  vxq::InstallServices(&qtUi, nullptr, &qtPump);

  std::vector<std::string> commandLine;
  for (const QString& a : app.arguments().mid(1)) commandLine.push_back(a.toStdString());
  // A relative settings path means the folder the program was started in.
  if (!commandLine.empty())
    commandLine = {vxq::AbsoluteFromHere(vxq::SettingsPathFor("", commandLine))};

  // The trace log is for diagnosis only: VXQNEWS_TRACE=1 turns it on.
  const std::string dir = vxq::EnterProgramDir();
  const char* trace = std::getenv("VXQNEWS_TRACE");
  vxq::AppState().TraceOn = trace && *trace && std::strcmp(trace, "0") != 0;
  vxq::Trace("Main");
  vxq::ui::Program program(qtUi);
  if (!program.Start(commandLine, dir)) return program.ExitStatus();
  return app.exec();
}

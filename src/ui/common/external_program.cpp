/*
 * Launches the configured programs detached, with the file to open as the last argument, and
 * reports a browser that fails to start in a message box.
 */
#include "ui/common/external_program.h"

#include <QProcess>

#include "config/settings.h"
#include "core/services.h"
#include "core/sjis.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

bool StartExternal(const std::string& setting, const std::string& file) {
  QStringList words = QProcess::splitCommand(ToQt(setting));
  if (words.isEmpty()) return false;
  const QString program = words.takeFirst();
  // Added after the split, so a path with spaces stays one argument.
  words << ToQt(file);
  return QProcess::startDetached(program, words);
}

bool OpenInWebBrowser(const std::string& file) {
  if (!file.empty() && StartExternal(AppSettings().WEBBrowser, file)) return true;
  Ui().MessageBox(ToSjis("指定したＷＥＢブラウザ [ ") + AppSettings().WEBBrowser +
                      ToSjis(" ] が起動できません。"),
                  BoxIcon::Exclamation, ToSjis("ＷＥＢブラウザの起動"));
  return false;
}

}  // namespace vxq::ui

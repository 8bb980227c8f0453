/*
 * Splits a configured command line into a program and its arguments, starts it detached with a
 * file as the last argument, and words the message for a start that failed. OpenInWebBrowser joins
 * the two halves: it tries the start first and calls NotStartedHelp after a failure, which splits
 * the same setting again to find the reason. Text passes in and out as engine bytes and becomes Qt
 * strings for the splitting and the lookup.
 */
#include "ui/common/external_program.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "config/settings.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

bool StartExternal(const std::string& setting, const std::string& file) {
  QStringList words = QProcess::splitCommand(ToQt(setting));
  if (words.isEmpty()) return false;
  const QString program = words.takeFirst();
  // Appended after the split, so a name with spaces stays one argument: `prog -n` with `a b.htm`
  // gives `-n` and `a b.htm`.
  words << ToQt(file);
  return QProcess::startDetached(program, words);
}

bool OpenInWebBrowser(const std::string& file) {
  if (!file.empty() && StartExternal(AppSettings().WEBBrowser, file)) return true;
  const std::string& browser = AppSettings().WEBBrowser;
  Ui().MessageBox(Bilingual("指定したＷＥＢブラウザ [ ", "Cannot start the web browser [ ") +
                      browser + Bilingual(" ] が起動できません。", " ].") +
                      NotStartedHelp(browser, ProgramSetting::WEBBrowser),
                  BoxIcon::Exclamation, Bilingual("ＷＥＢブラウザの起動", "Web Browser"));
  return false;
}

std::string NotStartedHelp(const std::string& setting, ProgramSetting where) {
  const QStringList words = QProcess::splitCommand(ToQt(setting));
  const QString program = words.isEmpty() ? QString() : words.first();
  // Stays empty when the program is found but did not start; the result then names the place of
  // the setting without a blank line before it.
  std::string why;
  if (program.isEmpty()) {
    why = Bilingual("プログラムが設定されていません。", "No program is set.");
  } else if (QStandardPaths::findExecutable(program).isEmpty() &&
             !QFileInfo(program).isExecutable()) {
    why = "[ " + FromQt(program) + " ] " +
          Bilingual("が見つかりません。", "is not installed or not found.");
    // Compares the file name alone, so a setting with a full path to xdg-open gets the hint too.
    if (QFileInfo(program).fileName() == "xdg-open")
      why += Bilingual(" xdg-utils を入れてください（sudo apt install xdg-utils）。",
                       " Install xdg-utils (sudo apt install xdg-utils).");
  }
  std::string place;
  switch (where) {
    case ProgramSetting::Editor:
      place = Bilingual("「設定」メニューの「環境設定...」、「外部ﾌﾟﾛｸﾞﾗﾑ」のページ",
                        "Setup > Environment..., page Ext Program");
      break;
    case ProgramSetting::HTMLEditor:
      place = Bilingual("「オプション」メニューの「ＨＴＭＬエディタの設定...」",
                        "オプション > ＨＴＭＬエディタの設定...");
      break;
    case ProgramSetting::WEBBrowser:
      place = Bilingual("「オプション」メニューの「ＷＥＢブラウザの設定...」",
                        "オプション > ＷＥＢブラウザの設定...");
      break;
  }
  return "\r\n" + (why.empty() ? std::string() : why + "\r\n") +
         Bilingual("別のプログラムは ", "Another program is set in ") + place +
         Bilingual(" で設定できます。", ".");
}

}  // namespace vxq::ui

/*
 * Runs the start and the end of the program around the one state object that AppState returns. At
 * the start the program directory is fixed first, because the settings path is built from it; then
 * the call sign is compared with its default and the settings are loaded. At the end ProgramEnd
 * deals with the log and the store, reaching the store through hooks that others fill in, and
 * keeps the window position.
 */
#include "config/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"

namespace fs = std::filesystem;

namespace vxq {

// The words "my" and "set.ini" give the path "my set.ini", so a name with a blank in it works
// without quotes.
std::string SettingsPathFor(const std::string& programDir,
                            const std::vector<std::string>& commandLine) {
  if (commandLine.empty()) return PathJoin(programDir, kSettingsFileName);
  std::string path;
  for (const std::string& word : commandLine) {
    if (!path.empty()) path += ' ';
    path += word;
  }
  return path;
}

std::string SettingsFileProblem(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return "";
  std::string text;
  errno = 0;
  if (ReadFile(path, text)) return "";
  // errno is cleared before the read, so a value found here was set since then; a failure that
  // sets none is reported as EIO.
  const int err = errno ? errno : EIO;
  return Bilingual("設定ファイル ", "the settings file ") + path +
         Bilingual(" を読めません: ", " cannot be read: ") + std::strerror(err);
}

std::string EnterProgramDir() {
  std::string dir = DefaultProgramDir();
  if (::chdir(dir.c_str()) != 0) {
    // Not fatal: every file is opened by its full path.
  }
  AppState().ProgramDir = dir;
  return dir;
}

bool VXQNEWSInit(const std::vector<std::string>& commandLine, const std::string& programDir) {
  Trace("VXQNEWSInit");
  ProgramState& g = AppState();
  // A directory passed by the caller is taken as it stands, and the current directory is not
  // changed for it.
  g.ProgramDir = programDir.empty() ? EnterProgramDir() : programDir;
  g.BuildText = "(Build 240)";
  g.IndexLoaded = false;
  g.StoreChanged = false;
  g.ComOpen = false;
  g.TermBusy = false;
  g.SettingsPath = SettingsPathFor(g.ProgramDir, commandLine);
  // A stored call sign equal to the default counts as not set.
  const bool firstStart = ReadSetting(Key::MyCall) == SettingDefault(SettingKey(Key::MyCall));
  LoadSettings(false);
  return firstStart;
}

std::string FirstStartGreeting() {
  // No language has been chosen yet: the greeting says in English too where to choose it.
  if (AppState().LanguageEnglish == 1)
    return "Thank you for using VXQ-NEWS.\r\nPlease make the settings in the setup dialog.";
  return ToSjis(
      "ＶＸＱ－ＮＥＷＳをご利用いただきありがとうございます。\r\n"
      "環境設定メニューで設定をして下さい。\r\n\r\n"
      "Thank you for using VXQ-NEWS. The setup dialog that follows can be switched to "
      "English: Language, on its first page.");
}

ProgramEndHooks& DefaultProgramEndHooks() {
  static ProgramEndHooks hooks;
  return hooks;
}

void ProgramEnd(const ProgramEndHooks& hooks) {
  Trace("ProgramEnd");
  const std::string log = UserFile("LOG.TXT");
  std::error_code ec;
  if (fs::exists(log, ec)) {
    auto size = fs::file_size(log, ec);
    // ec is tested first because a failed file_size gives no usable size. A log of exactly 1000000
    // bytes is left alone; one of 1000001 brings the question.
    if (!ec && size > static_cast<std::uintmax_t>(kLogSizeLimit) &&
        Ui().Ask(ToSjis("ログ情報が大きくなりすぎました。削除しますか？"), BoxIcon::Question,
                 kBoxTitle)) {
      fs::remove(log, ec);
    }
  }
  if (AppState().StoreChanged) {
    // Compaction comes before the question, so answering No leaves out just the rebuild. Calling
    // an empty std::function throws, hence the test.
    if (hooks.compact) hooks.compact();
    // The question says what Yes does: the history lists shrink to the messages kept.
    if (Ui().Ask(ToSjis("データベースの更新を行いますか？\r\n"
                        "（宛先・@BBS・送信者の入力候補と BID の控えを、"
                        "残っているメッセージから作り直します。）"),
                 BoxIcon::Question, kAppTitle)) {
      Ui().SetBusyPointer(true);
      Ui().ShowNotice(ToSjis("データベース更新中"));
      if (hooks.rebuildHistory) hooks.rebuildHistory();
      Ui().SetBusyPointer(false);
      Ui().HideNotice();
    }
  }
  if (!hooks.mainWindowMinimised) LogUnwritten("WrtWinPos", WrtWinPos("Main", hooks.mainWindowPos));
}

}  // namespace vxq

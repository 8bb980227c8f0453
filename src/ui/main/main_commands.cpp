// What the buttons and menu entries of the main window do, and when they are enabled.
#include <QAction>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>

#include "compose/ui/list_marks.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/frm_about.h"
#include "link/ui/frm_monitor.h"
#include "link/ui/frm_panel.h"
#include "store/age_delete.h"
#include "store/compaction.h"
#include "store/list_builder.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/external_program.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"
#include "ui/main/frm_main.h"
#include "ui/main/load_sequence.h"
#include "ui/main/message_list.h"

namespace vxq::ui {

namespace {

// SetComposeButtons switches the toolbar buttons of these commands; their menu entries are not
// affected.
constexpr const char* kComposeCommands[] = {"mnuBulletin", "mnuMail", "mnuReplyBulletin",
                                            "mnuReplyMail"};

// A cancelled dialog returns the font it was opened with, so only `ok` tells a cancel from a
// choice.
std::optional<QFont> FontDialog(QWidget* parent, const QFont& current, const QString& title) {
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, current, parent, title);
  if (!ok) return std::nullopt;
  return f;
}

}  // namespace

// Sets the default font chooser, which can be replaced afterwards, and the commands the window
// carries out itself. The closing loop also reaches the entries without a function, which become
// disabled and get their pending tooltip.
void frmMain::InstallCommands() {
  chooseFont = [this](const QFont& current, const QString& title) {
    return FontDialog(this, current, title);
  };
  // The marks are set before the rebuild, which replaces the lines the selection stands on.
  SetCommand("mnuKill", [this] {
    MarkSelected(true);
    ListRebuildKeepingPlace("!K");
    SelectorFollowsList();
  });
  SetCommand("mnuRevival", [this] { MarkSelected(false); });
  SetCommand("mnuReduce", [this] { EmptyTrash(); });
  SetCommand("mnuExit", [this] { close(); });
  SetCommand("mnuFontList", [this] { FontCommand(true); });
  SetCommand("mnuFontText", [this] { FontCommand(false); });
  SetCommand("mnuMonitor", [this] { MonitorSwitch(); });
  SetCommand("mnuSignaturSet", [this] { EditSignature(); });
  SetCommand("mnuListOn", [this] {
    showNormal();
    raise();
    activateWindow();
  });
  SetCommand("mnuAbout", [this] {
    frmAbout about(this);
    about.exec();
  });
  // No menu entry has this name; the command belongs to the filter bar's button alone.
  SetCommand("cmdScan", [this] { Scan(); });
  InstallDialogs();
  // The rest wait for their parts; show them so.
  for (auto& [name, c] : commands_) ApplyCommand(c);
}

// A second call for the same name replaces the function but leaves `allowed` as it was, so a
// command that the mode forbids stays disabled when its function arrives. An unknown name gets a
// new record.
void frmMain::SetCommand(const std::string& name, std::function<void()> run) {
  Command& c = commands_[name];
  c.run = std::move(run);
  ApplyCommand(c);
}

// The rule is remembered even while the command has no function yet, and takes effect once
// SetCommand brings one.
void frmMain::Allow(const std::string& name, bool allowed) {
  Command& c = commands_[name];
  c.allowed = allowed;
  ApplyCommand(c);
}

// The menu entry needs a function and permission; the button needs buttonAllowed as well. With
// buttonAllowed off, mnuMail can still be chosen from the menu while cmdMail is grey.
void frmMain::ApplyCommand(Command& c) {
  const bool on = c.run && c.allowed;
  const QString tip = c.run ? QString() : PendingTip(c.owner);
  if (c.action) {
    c.action->setEnabled(on);
    c.action->setToolTip(tip.isEmpty() ? c.action->text() : tip);
  }
  if (c.button) {
    c.button->setEnabled(on && c.buttonAllowed);
    c.button->setToolTip(tip);
  }
}

// Tests the rules again instead of relying on the disabled widgets; an unknown name does nothing.
void frmMain::Run(const std::string& name) {
  auto it = commands_.find(name);
  if (it == commands_.end() || !it->second.run || !it->second.allowed) return;
  // The command may replace itself (a start hook) while it runs.
  const std::function<void()> run = it->second.run;
  run();
}

// In forwarding mode mnuComSR is allowed, and mnuAutoPilot and mnuAutoPilotConfig are not; in
// AutoPilot mode it is the reverse. In DJL mode all three are off, with mnuReWrite and
// mnuServerSet.
void frmMain::SetModeCommands() {
  const std::string& mode = AppSettings().Mode;
  const bool fwd = mode == kModeForward;
  const bool autoPilot = mode == kModeAutoPilot;
  if (!fwd && !autoPilot && mode != kModeDjl) return;  // other modes keep every entry
  Allow("mnuComSR", fwd);
  Allow("mnuAutoPilot", autoPilot);
  Allow("mnuAutoPilotConfig", autoPilot);
  if (mode == kModeDjl) {
    Allow("mnuReWrite", false);
    Allow("mnuServerSet", false);
  }
}

void frmMain::SetAutoPilotStart(std::function<void()> start) {
  SetCommand("mnuAutoPilot", [this, start = std::move(start)] { RunStart("mnuAutoPilot", start); });
}

void frmMain::SetForwardStart(std::function<void()> start) {
  SetCommand("mnuComSR", [this, start = std::move(start)] { RunStart("mnuComSR", start); });
}

// `start` returns only when the run is over. Window events are handled meanwhile, so the command
// is disabled before the call and enabled again after it.
void frmMain::RunStart(const std::string& name, const std::function<void()>& start) {
  // The abort button enables the command again while the aborted run is still winding down:
  // a second press then must not start a run inside the first.
  if (AppState().InComm) return;
  Allow(name, false);
  start();
  Allow(name, true);
  // closeEvent put the close off while the run was on; it is made up for here, after the starter
  // has returned.
  if (closeAfterRun_) close();
}

namespace {
// Whenever ForwardMode() is false the answer is the AutoPilot command.
const char* ModeStartCommand() { return ForwardMode() ? "mnuComSR" : "mnuAutoPilot"; }
}  // namespace

// This may come while the aborted run has not yet returned; RunStart then turns a new press away.
void frmMain::EnableStartCommand() { Allow(ModeStartCommand(), true); }

// Takes the function from the table without Run's test of `allowed`; RunStart's InComm test is
// what keeps a second run from starting. The copy keeps the function alive if the command is
// replaced while it runs.
void frmMain::StartModeRun() {
  const std::function<void()> run = commands_[ModeStartCommand()].run;
  if (run) run();
}

void frmMain::MarkSelected(bool deleted) { MarkListSelection(lstMenu, deleted); }

void frmMain::EmptyTrash() {
  Trace("mnuReduce_Click");
  // A run holds places in the table and writes the index: the trash waits for its end.
  if (AppState().InComm) {
    Ui().MessageBox(Bilingual("通信中はごみ箱を空にできません。通信が終わってからもう一度どうぞ。",
                              "The trash cannot be emptied during a run. Try again after it."),
                    BoxIcon::Exclamation, kBoxTitle);
    return;
  }
  // With nothing in the trash no question is asked, but the compaction still runs.
  const int inTrash = TrashCount();
  if (inTrash > 0 && !Ui().Ask(Bilingual("ごみ箱の ", "Delete the ") + std::to_string(inTrash) +
                                   Bilingual(" 通を完全に削除します。よろしいですか？",
                                             " messages in the trash for good. Are you sure?"),
                               BoxIcon::Question, kBoxTitle))
    return;
  // The job may write to this local by reference because WithCountWindow runs it before returning.
  int result = 0;
  WithCountWindow([&result] { result = CompactStore(); });
  // Rebuilt whatever the result was, since the old lines may no longer match the store.
  ListBuild("!K");
  SelectorFollowsList();
  // A compaction that failed leaves the marked messages in the index; the program end must
  // still offer it again.
  if (result == 0) AppState().StoreChanged = false;
}

// One path for both fonts: the list takes the new font at once, while for the text viewer only the
// settings change here. A cancelled dialog leaves everything as it was.
void frmMain::FontCommand(bool list) {
  Trace(list ? "mnuFontList_Click" : "mnuFontText_Click");
  const QFont current =
      ShownFont(list ? lstMenu->font()
                     : StoredFont(AppSettings().TextViewFontName, AppSettings().TextViewFontSize));
  const std::optional<QFont> chosen = chooseFont(current, ToQt(Bilingual("フォント", "Font")));
  if (!chosen) return;
  const std::string face = Trim(FromQt(chosen->family()));
  // Qt gives a point size of -1 for a font set in pixels; the current size is then kept.
  const int size = chosen->pointSize() > 0 ? chosen->pointSize() : current.pointSize();
  if (list) {
    ApplyListFont(*chosen);
    AppSettings().ListMenuFontName = face;
    AppSettings().ListMenuFontSize = size;
    AppSettings().ListMenuFontSizeText = std::to_string(size);
  } else {
    AppSettings().TextViewFontName = face;
    AppSettings().TextViewFontSize = size;
    AppSettings().TextViewFontSizeText = std::to_string(size);
  }
  // Face and size go out in one call, in memory first and then to the settings file.
  Written(WriteSettings(
      {{list ? Key::ListMenuFontName : Key::TextViewFontName, face},
       {list ? Key::ListMenuFontSize : Key::TextViewFontSize, std::to_string(size)}}));
}

// Both forms of the setting, text and flag, are changed together, and before the window opens or
// closes.
void frmMain::MonitorSwitch() {
  // The entry has already changed its tick when this runs.
  const bool on = Action("mnuMonitor")->isChecked();
  AppSettings().MonitorText = on ? "ON" : "OFF";
  AppSettings().MonitorOn = on;
  Written(WriteSetting(Key::Monitor, AppSettings().MonitorText));
  if (on)
    monitor_->Open();
  else
    monitor_->close();
}

// Only a failed start is reported; after a successful one the method returns without waiting for a
// result from the editor.
void frmMain::EditSignature() {
  Trace("mnuSignaturSet_Click");
  if (!StartExternal(AppSettings().Editor, UserFile("SIGNATUR.TXT"))) {
    Ui().MessageBox(Bilingual("エディタ [ ", "Can't start the editor [ ") + AppSettings().Editor +
                        Bilingual(" ] が起動できません。", " ].") +
                        NotStartedHelp(AppSettings().Editor, ProgramSetting::Editor),
                    BoxIcon::Exclamation, kBoxTitle);
  }
}

// Called through the compose hook that AttachTo registers. It changes buttonAllowed and not
// `allowed`, so the rules set through Allow are kept when the buttons come back.
void frmMain::SetComposeButtons(bool enabled) {
  for (const char* name : kComposeCommands) {
    Command& c = commands_[name];
    c.buttonAllowed = enabled;
    ApplyCommand(c);
  }
}

}  // namespace vxq::ui

// The main window: toolbar, filter bar, the message list, status bar and the menus that
// reach every function of the program.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "store/store_changes.h"
#include "ui/main/column_header.h"
#include "ui/main/main_captions.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace vxq::ui {

class ComposeWindows;
class MessageList;
class QtUi;
class frmMonitor;
class frmTerminal;
class frmPanel;
class frmTimer;

class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The load handler, run once before the window is first shown: window state, list extent,
  // captions, mode-dependent commands, list selector, pattern lists, fonts, monitor.
  void Load();
  // The status panel and the compose buttons become the engine's; the monitor follows the
  // engine's monitor text.
  void AttachTo(QtUi& ui);
  // The companions the window minimises, restores and unloads with itself.
  void SetPanel(frmPanel* panel);
  frmMonitor* Monitor() const { return monitor_.get(); }
  // The terminal window once it has been opened, else null.
  frmTerminal* Terminal() const { return terminal_.get(); }
  void OpenTerminal();
  // The viewer and the editor: their commands become the window's; they are minimised,
  // restored and unloaded with it.
  void SetComposeWindows(ComposeWindows* compose);

  // Rebuilds lstMenu with a filter key: "!K", "K" (trash) or "H" (held). Loads the index first
  // when this run has not (splash, pause, load). The first line is selected.
  void ListBuild(const std::string& key);
  // Rebuilds it with a key where the user is: the selected messages stay selected and the
  // current line stays where it was on the screen; when the current message has left the
  // list, the line that took its place becomes current.
  void ListRebuildKeepingPlace(const std::string& key);
  // The same with the key of the last build (after a run changed the store).
  void ListRefresh() { ListRebuildKeepingPlace(listKey_); }
  // The size of a first start (no place stored): tall enough for `lines` list lines on its
  // screen, wide enough for its bars. Before the window is shown the bars' heights are
  // estimated; once shown, a second call makes it exact.
  void SizeForListLines(int lines);
  // The menus, the filter bar's labels and the column header in the interface language, after
  // the setup dialog changed it.
  void ApplyLanguage();
  // Caption "VXQ-NEWS for Windows [ MyCall ］", status panel and clock, as the start shows them.
  void ShowStartTexts();
  // pnl3DTime: the engine clock as "yy/mm/dd hh:mm"; tmrClock shows it again just after the
  // next minute begins.
  void ShowClock();

  // The command of a menu entry (and of its toolbar button). An entry without one stays
  // disabled, its tooltip naming the part of the program that will bring it.
  void SetCommand(const std::string& name, std::function<void()> run);
  // The engine's starters of the two communication runs (they hold `InComm` for the run, and
  // the forwarding one marks the store changed). The window disables the start command and
  // its menu entry for the run and refuses to start while a run is in progress.
  void SetAutoPilotStart(std::function<void()> start);
  void SetForwardStart(std::function<void()> start);
  // Enables or disables the commands that depend on the operating mode (`Mode`): at load, and
  // again when the setup dialog changes the mode.
  void SetModeCommands();
  // After a communication run: the list shows the store as the run left it, where the user
  // was, and the status bar says what the run did; after a failed one the panel and the
  // status bar say why it failed.
  void ShowRunResult(const StoreChanges& changes, bool failed);
  // After a spool take-over that changed the store: the list and the status bar.
  void ShowStoreChanges(const StoreChanges& changes);
  // Enables the start command and menu entry of the operating mode (abort, time limit).
  void EnableStartCommand();
  // The scheduler's start: the operating mode's start command, as if it were chosen.
  void StartModeRun();
  // The font dialog; tests put a chooser of their own here. Empty result: cancelled.
  std::function<std::optional<QFont>(const QFont& current, const QString& title)> chooseFont;
  // The pause of the index load's splash (the start's 2000 ms).
  int splashPauseMs = 2000;

  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;

  // Toolbar.
  QWidget* picToolBox;
  QPushButton* cmdAuto;
  QPushButton* cmdFWD;
  QPushButton* cmdRead;
  QPushButton* cmdDelete;
  QPushButton* cmdReply;
  QPushButton* cmdFollowup;
  QPushButton* cmdMail;
  QPushButton* cmdBull;
  QPushButton* cmdTerminal;
  // Filter bar.
  QWidget* picSelect2;
  QLabel* Label1;
  QComboBox* cboList;
  QPushButton* cmdMenuSet;
  QComboBox* cboToField;
  QComboBox* cboAtbbs;
  QComboBox* cboCall;
  QPushButton* cmdScan;
  // The list.
  QWidget* picListMenu;
  ColumnHeader* Label3;
  MessageList* lstMenu;
  // Status bar.
  QWidget* picStatBar;
  QLabel* pnl3DStatBar1;
  QLabel* pnlCount;  // lines shown / messages in the store
  QLabel* pnl3DTime;
  QTimer* tmrClock;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Command {
    QAction* action = nullptr;
    QPushButton* button = nullptr;
    std::function<void()> run;
    Owner owner = Owner::Here;
    bool allowed = true;        // the mode, selection and run rules
    bool buttonAllowed = true;  // the compose buttons while the editor is open
  };

  // main_menus.cpp, main_toolbar.cpp, main_filter.cpp, main_list.cpp
  void BuildMenus();
  void BuildToolBar();
  QWidget* BuildFilterBar();
  void BuildListArea();
  QWidget* BuildStatusBar();
  void FillListSelector();
  // The list selector's fixed entries around the labels of the list menu table in memory.
  void ShowListMenuLabels();
  void FillPatternLists();
  void ListSelectorChosen(int index);
  // After a build with "!K" from a command: the selector no longer says trash or held.
  void SelectorFollowsList();
  void PatternChosen();
  void Scan();
  void LineSelected();
  // Fills lstMenu and the count without choosing a current line.
  void FillList(const std::string& key);
  void ShowCount();
  void ApplyListFont(const QFont& font);

  // main_commands.cpp
  void InstallCommands();
  void InstallDialogs();  // main_dialogs.cpp
  void Allow(const std::string& name, bool allowed);
  void ApplyCommand(Command& c);
  void Run(const std::string& name);
  void RunStart(const std::string& name, const std::function<void()>& start);
  void MarkSelected(bool deleted);
  void EmptyTrash();
  void FontCommand(bool list);
  void MonitorSwitch();
  void EditSignature();
  void SetComposeButtons(bool enabled);

  void SetPatterns(const QString& to, const QString& at, const QString& call);
  void ShowCompanions(bool minimised);

  std::map<std::string, Command> commands_;
  std::map<std::string, QMenu*> menus_;
  std::unique_ptr<frmMonitor> monitor_;
  std::unique_ptr<frmTerminal> terminal_;
  frmPanel* panel_ = nullptr;
  ComposeWindows* compose_ = nullptr;
  int listMenuLabels_ = 0;      // list menu labels in cboList after its three fixed entries
  bool closeAfterRun_ = false;  // the window was closed during a run
  std::string listKey_ = "!K";  // the filter key of the last build
};

}  // namespace vxq::ui

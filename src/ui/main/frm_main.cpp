/*
 * Builds the main window from its strips and carries it from the start to the end of the program.
 * The constructor lays out the bars, creates the monitor and installs the commands; Load then
 * applies the stored settings. AttachTo, SetPanel and the Show methods link the window to the
 * engine, whose results arrive as text in the panels and as a refreshed list. The window's state
 * changes pass to its companion windows. Closing goes through closeEvent, which may refuse twice,
 * for a run in progress and for the editor, before it saves the state and ends the program.
 */
#include "ui/main/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <ctime>

#include "autopilot/ui/frm_terminal.h"
#include "compose/ui/compose_windows.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "config/startup.h"
#include "core/log.h"
#include "core/run_failure.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/ui/frm_timer.h"
#include "link/ui/frm_monitor.h"
#include "link/ui/frm_panel.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"
#include "ui/main/load_sequence.h"
#include "ui/main/message_list.h"

namespace vxq::ui {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  setWindowTitle(ToQt(kAppTitle));
  BuildMenus();
  BuildToolBar();
  picSelect2 = BuildFilterBar();
  BuildListArea();
  picStatBar = BuildStatusBar();

  // The strips stacked from the top, the list filling what is left above the status bar.
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(picToolBox);
  column->addWidget(picSelect2);
  column->addWidget(picListMenu);
  column->addWidget(Label3);
  column->addWidget(lstMenu, 1);
  column->addWidget(picStatBar);
  setCentralWidget(centre);

  // Created without a parent, so the monitor is a window of its own and monitor_ alone owns it.
  monitor_ = std::make_unique<frmMonitor>();
  // Only the main window's end ends the program.
  monitor_->setAttribute(Qt::WA_QuitOnClose, false);
  connect(monitor_.get(), &frmMonitor::opened, this,
          [this] { Action("mnuMonitor")->setChecked(true); });
  connect(monitor_.get(), &frmMonitor::closed, this,
          [this] { Action("mnuMonitor")->setChecked(false); });
  InstallCommands();
  // Twips are 1/1440 inch: at 96 dpi this is 640 by 400 pixels.
  resize(TwipsToPixels(9600, LogicalDpi(this)), TwipsToPixels(6000, LogicalDpi(this)));
}

// Defined here because the header only declares frmMonitor and frmTerminal, and the unique_ptr
// members need the complete types to delete them.
frmMain::~frmMain() = default;

void frmMain::AttachTo(QtUi& ui) {
  ui.RegisterPanel(Panel::StatusBar1, pnl3DStatBar1);
  // The hook keeps the address of this window, so it must not be called after the window is gone.
  ui.SetComposeHook([this](bool enabled) { SetComposeButtons(enabled); });
  monitor_->AttachTo(ui);
}

void frmMain::SetPanel(frmPanel* panel) {
  panel_ = panel;
  if (!panel) return;
  connect(panel, &frmPanel::enableStartCommand, this, &frmMain::EnableStartCommand);
  SetCommand("mnuPanelOn", [panel] { panel->ShowAgain(true); });
}

void frmMain::Load() {
  Trace("frmMain_Load");
  // 1 is minimised and 2 maximised; with another value the window stays as it is.
  const int state = ReadSettingInt(Key::WindowState);
  if (state == 1)
    setWindowState(Qt::WindowMinimized);
  else if (state == 2)
    setWindowState(Qt::WindowMaximized);
  lstMenu->SetHorizontalExtent(1024);
  // The captions follow the language already; the mode decides the start commands.
  SetModeCommands();
  FillListSelector();
  FillPatternLists();
  ApplyListFont(StoredFont(AppSettings().ListMenuFontName, AppSettings().ListMenuFontSize));
  const bool monitorOn = AppSettings().MonitorOn;
  Action("mnuMonitor")->setChecked(monitorOn);
  if (monitorOn) monitor_->Open();
}

// Once visible, the result is the present height plus what the list lacks: a window 600 high with
// a viewport of 300, asked for 20 lines of 18, becomes 600 + 360 - 300 = 660.
void frmMain::SizeForListLines(int lines) {
  // An empty list has no row to measure, so the font's line spacing stands in for it.
  const int row =
      lstMenu->count() > 0 ? lstMenu->sizeHintForRow(0) : lstMenu->fontMetrics().lineSpacing();
  int height = 0;
  if (isVisible()) {
    // Laid out: what the list really shows.
    height = this->height() + lines * row - lstMenu->viewport()->height();
  } else {
    // Not yet: the bars' own heights.
    height = lines * row + 2 * lstMenu->frameWidth() +
             lstMenu->horizontalScrollBar()->sizeHint().height();
    const QWidget* bars[] = {menuBar(), picToolBox, picSelect2, picListMenu, Label3, picStatBar};
    for (const QWidget* w : bars) height += w->sizeHint().height();
  }
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  // The screen has the last word: the width stops at the free area even if the bars want more, and
  // the height at nine tenths of it, for example 900 on an area 1000 high.
  resize(std::min(std::max(width(), minimumSizeHint().width()), area.width()),
         std::min(height, area.height() * 9 / 10));
}

void frmMain::ShowStartTexts() {
  setWindowTitle(ToQt(ToSjis("VXQ-NEWS for Windows [ ") + AppSettings().MyCall + ToSjis(" ］")));
  Ui().SetPanelText(Panel::StatusBar1, Bilingual("非通信中", ""));
  ShowClock();
}

// A refresh is done only when the store changed, after a failed run too. Without an idle text the
// changes stand alone, so that no blanks lead the line.
void frmMain::ShowRunResult(const StoreChanges& changes, bool failed) {
  if (changes.Any()) ListRefresh();
  if (!failed) {
    const std::string idle = Bilingual("非通信中", "");
    Ui().SetPanelText(Panel::StatusBar1,
                      idle.empty() ? ChangesText(changes) : idle + "  " + ChangesText(changes));
    return;
  }
  const std::string why = RunFailureText(LastRunFailure());
  const std::string text =
      Bilingual("通信失敗", "The run failed") + (why.empty() ? "" : ": " + why);
  Ui().SetPanelText(Panel::Info, text);
  // What the run did before it failed is kept, and said.
  Ui().SetPanelText(Panel::StatusBar1,
                    changes.Any() ? text + "  (" + ChangesText(changes) + ")" : text);
}

void frmMain::ShowStoreChanges(const StoreChanges& changes) {
  ListRefresh();
  Ui().SetPanelText(Panel::StatusBar1, ChangesText(changes));
}

void frmMain::ShowClock() {
  const std::tm tm = LocalTime(Clk());
  // The text takes 14 characters and the closing zero, which fits the 20.
  char text[20];
  std::strftime(text, sizeof text, "%y/%m/%d %H:%M", &tm);
  pnl3DTime->setText(QString::fromLatin1(text));
  // The scheduler's minute runs from the start, not from the turn of the minute: the clock
  // keeps its own, a moment after the minute turns.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto intoMinute =
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % kMinuteMs;
  // 20 seconds into a minute of 60000 ms the wait is 40000 + 50 ms. The 50 keep the timer from
  // firing just before the turn and showing the old minute again. The wait is worked out anew at
  // each call, so delays don't add up.
  tmrClock->start(static_cast<int>(kMinuteMs - intoMinute) + 50);
}

// Only the minimised flag is set or cleared; a companion that was maximised keeps that flag and
// comes back maximised. The panel, the terminal and the compose windows may not exist yet, hence
// the null tests.
void frmMain::ShowCompanions(bool minimised) {
  // Hidden companions change state without being shown.
  QList<QWidget*> windows = {monitor_.get(), panel_, terminal_.get()};
  if (compose_) windows << compose_->Windows();
  for (QWidget* w : windows) {
    if (!w) continue;
    const Qt::WindowStates s = w->windowState();
    w->setWindowState(minimised ? (s | Qt::WindowMinimized) : (s & ~Qt::WindowMinimized));
  }
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // 1 and 0 are the codes that closeEvent stores under WindowState and Load reads at the next
  // start.
  if (isMinimized()) {
    AppState().MainWindowState = 1;
    ShowCompanions(true);
  } else if (!isMaximized()) {
    AppState().MainWindowState = 0;
    ShowCompanions(false);
  }
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (AppState().InComm) {
    // The program end must not compact the store under a run: abort the run, and close
    // when it has come back.
    event->ignore();
    // RunStart looks at this flag when the run's starter returns and calls close() again, which
    // then gets past the InComm test.
    closeAfterRun_ = true;
    if (panel_) panel_->Abort();
    return;
  }
  // Asked before anything else is closed or saved, since the user can still refuse here and must
  // find the program as it was.
  if (compose_ && !compose_->CloseAll()) {
    event->ignore();  // the editor keeps its text
    return;
  }
  Trace("frmMain_Unload");
  if (panel_) panel_->close();
  monitor_->close();
  LogUnwritten("frmMain_Unload",
               WriteSetting(Key::WindowState, std::to_string(AppState().MainWindowState)));
  // An empty compact hook stays empty. Otherwise the wrapper holds its own copy of the function,
  // taken before the assignment replaces it.
  ProgramEndHooks hooks = DefaultProgramEndHooks();
  // The compaction shows its progress window.
  if (hooks.compact) hooks.compact = [compact = hooks.compact] { WithCountWindow(compact); };
  hooks.mainWindowMinimised = isMinimized();
  hooks.mainWindowPos = CurrentWinPos(this);
  ProgramEnd(hooks);
  event->accept();
  QApplication::quit();
}

}  // namespace vxq::ui

// The desktop program's start: settings, the main window with its first list (the index load
// behind the splash), the operation panel, the status texts, then the scheduler's minute.
#pragma once

#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "store/store_lock.h"

namespace vxq::ui {

class QtUi;
class frmMain;
class frmPanel;
class frmTimer;

class Program {
 public:
  // How long after the main window is shown the first start places its companions: by then
  // the window manager has framed it.
  static constexpr int kFramedAfterMs = 300;

  explicit Program(QtUi& ui);
  ~Program();

  // Runs the start. False when the program ends at once with ExitStatus(): a first start (the
  // greeting has been shown), or a store that another program writes (the refusal has been
  // shown). `programDir` empty: the program directory of the host.
  bool Start(const std::vector<std::string>& commandLine, const std::string& programDir = "",
             int splashPauseMs = 2000);
  int ExitStatus() const { return exitStatus_; }

  frmMain* Main() const { return main_.get(); }
  frmPanel* Panel() const { return panel_.get(); }
  frmTimer* Timers() const { return timers_.get(); }
  // The setup dialog over the main window; a changed mode's commands follow at once.
  void OpenSetup();

 private:
  void PlaceCompanions(bool mainMayGiveWay);

  QtUi& ui_;
  std::unique_ptr<QTranslator> qtTexts_;
  int exitStatus_ = 0;
  // The store's writer lock, held for the program's whole life.
  StoreLock storeLock_;
  std::unique_ptr<frmTimer> timers_;
  std::unique_ptr<frmPanel> panel_;
  std::unique_ptr<frmMain> main_;
};

}  // namespace vxq::ui

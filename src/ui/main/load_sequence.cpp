#include "ui/main/load_sequence.h"

#include <memory>

#include "core/log.h"
#include "core/services.h"
#include "core/ui/frm_count.h"
#include "core/ui/frm_open.h"
#include "core/ui/frm_timer.h"
#include "store/index_load.h"
#include "ui/common/progress_bar.h"
#include "ui/common/qt_services.h"

namespace vxq::ui {

namespace {

// Points the desktop seam's progress calls at a bar for as long as it lives.
class ProgressOn {
 public:
  explicit ProgressOn(ProgressBar* bar) : ui_(dynamic_cast<QtUi*>(&Ui())) {
    if (ui_) ui_->SetProgressTarget(bar);
  }
  ~ProgressOn() {
    if (ui_) ui_->SetProgressTarget(nullptr);
  }
  ProgressOn(const ProgressOn&) = delete;
  ProgressOn& operator=(const ProgressOn&) = delete;

 private:
  QtUi* ui_;
};

}  // namespace

void RunLoadSequence(int pauseMs) {
  Trace("ListLoad");
  // The program's timer window; a window test may run without one.
  std::unique_ptr<frmTimer> own;
  frmTimer* timers = frmTimer::Instance();
  if (!timers) timers = (own = std::make_unique<frmTimer>()).get();
  frmOpen splash;
  splash.ShowAndPause(*timers, pauseMs);
  const ProgressOn progress(splash.picProgress);
  IndexLoad(true);
  splash.hide();
}

void WithCountWindow(const std::function<void()>& job) {
  frmCount count;
  count.show();
  count.raise();
  const ProgressOn progress(count.picCount);
  job();
}

}  // namespace vxq::ui

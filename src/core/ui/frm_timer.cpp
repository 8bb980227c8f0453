/*
 * Owns three timers and passes two of them on as signals: the scheduler's as minuteTick, the
 * AutoPilot limit's as autoTick. The third serves WaitTimer, which blocks its caller in a local
 * event loop. The constructor also registers the object for Instance().
 */
#include "core/ui/frm_timer.h"

#include <QEventLoop>
#include <QTimer>

#include "core/log.h"

namespace vxq::ui {

namespace {
frmTimer* instance = nullptr;

QTimer* MakeTimer(QObject* parent, const char* name, int interval) {
  auto* t = new QTimer(parent);
  t->setObjectName(name);
  // An interval of 0 means that the user of the timer sets one at each start.
  if (interval > 0) t->setInterval(interval);
  return t;
}
}  // namespace

frmTimer::frmTimer(QObject* parent)
    : QObject(parent),
      tmrTimer(MakeTimer(this, "tmrTimer", 0)),
      tmrAuto(MakeTimer(this, "tmrAuto", kMinuteMs)),
      tmrScadule(MakeTimer(this, "tmrScadule", kMinuteMs)) {
  setObjectName("frmTimer");
  // A coarse timer may fire 5 % late: 100 ms on the start's pause.
  tmrTimer->setTimerType(Qt::PreciseTimer);
  // And a coarse minute may slip past a listed time's minute.
  tmrScadule->setTimerType(Qt::PreciseTimer);
  connect(tmrScadule, &QTimer::timeout, this, &frmTimer::minuteTick);
  connect(tmrAuto, &QTimer::timeout, this, &frmTimer::autoTick);
  instance = this;
}

frmTimer::~frmTimer() {
  // Only the registered object clears the pointer, so destroying an earlier one leaves a later one
  // registered.
  if (instance == this) instance = nullptr;
}

frmTimer* frmTimer::Instance() { return instance; }

void frmTimer::WaitTimer(int ms) {
  Trace("WaitTimer");
  QEventLoop loop;
  const auto c = connect(tmrTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
  tmrTimer->start(ms);
  loop.exec();
  disconnect(c);
  // The timer repeats, so without this stop it would go on firing every `ms` after the wait.
  tmrTimer->stop();
}

void frmTimer::EnableScheduler() { tmrScadule->start(); }

}  // namespace vxq::ui

// The hidden timer window: the tick timer of the serial link and the start-up pause, the
// time limit of an AutoPilot run, and the one-minute scheduler that also drives the clock.
#pragma once

#include <QObject>

class QTimer;

namespace vxq::ui {

inline constexpr int kMinuteMs = 60000;

class frmTimer : public QObject {
  Q_OBJECT
 public:
  explicit frmTimer(QObject* parent = nullptr);
  ~frmTimer() override;

  // The one instance of the program, null before it is made.
  static frmTimer* Instance();

  // Returns once tmrTimer has fired after `ms`, running window events meanwhile.
  void WaitTimer(int ms);
  // Starts the scheduler's minute ticks (the last step of start-up).
  void EnableScheduler();

  QTimer* tmrTimer;    // no interval until a wait sets one
  QTimer* tmrAuto;     // 60000 ms, off
  QTimer* tmrScadule;  // 60000 ms, off until EnableScheduler

 signals:
  // Each scheduler minute: the clock panel refresh and the scheduled jobs connect here.
  void minuteTick();
  // Each minute of the AutoPilot time limit.
  void autoTick();
};

}  // namespace vxq::ui

// The splash window shown while the message index loads: the product picture, the version,
// the progress bar of the load and a box with the share done.
#pragma once

#include <QWidget>

class QLabel;

namespace vxq::ui {

class ProductLogo;
class ProgressBar;
class frmTimer;

inline constexpr int kSplashPauseMs = 2000;

class frmOpen : public QWidget {
  Q_OBJECT
 public:
  explicit frmOpen(QWidget* parent = nullptr);

  // Shows the splash without waiting for it, then pauses on the timer window's tick timer.
  void ShowAndPause(frmTimer& timers, int ms = kSplashPauseMs);

  ProductLogo* picOpen;
  QLabel* lblVersion;
  ProgressBar* picProgress;  // the bar of the index load
  QLabel* lblProgress;       // the share loaded, in words

 private:
  void ShowShare(double fraction);

  int shownPercent_ = -1;
};

}  // namespace vxq::ui

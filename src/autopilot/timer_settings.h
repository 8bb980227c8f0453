// The schedule as the timer settings dialog edits it, and what its OK does.
#pragma once

#include <string>

#include "core/write_result.h"

namespace vxq {

// The dialog's boxes and choices as texts, as the user left them.
struct TimerSettingsForm {
  bool on = false;  // chkTimerOn
  int kind = 0;     // optTimerMode: 0 listed times, 1 interval
  std::string startHour;
  std::string endHour;
  std::string minutes;
  std::string interval;
};

// The form of the current settings, as the dialog opens with them.
TimerSettingsForm CurrentTimerSettings();

enum class TimerField { None, StartHour, EndHour, Minutes, Interval };

// OK: an hour of "24" becomes "00" in the form; the hours must be 0 to 23 and the minute
// 0 to 59, written in digits (anything else is the box at fault, and nothing is saved). With
// the interval kind chosen the interval must be a whole number of minutes from 1 (0 or less
// would start a run every minute); with the other kind a box not so is left out and the
// interval kept. Then section `Timer` is written with the box texts, and the settings and the
// schedule time list are updated, effective at the scheduler's next tick. When the file cannot
// be written the settings stay as they were.
struct [[nodiscard]] TimerSaved {
  TimerField wrong = TimerField::None;
  WriteResult written;
};
TimerSaved SaveTimerSettings(TimerSettingsForm& form);

}  // namespace vxq

/*
 * Fills the timer dialog's form from the settings in memory, and on OK checks that form and stores
 * it. SaveTimerSettings edits the caller's form in place, so a replaced hour or a restored
 * interval can be seen there afterwards. It checks first, then writes, then updates memory; a
 * failed check or write returns before the settings in memory are touched.
 */
#include "autopilot/timer_settings.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "config/profile.h"
#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"

namespace vxq {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A box of digits (blanks around them allowed) with a value from `lowest` to `highest`.
bool InRange(const std::string& text, int lowest, int highest) {
  const std::string digits = Trimmed(text);
  // The empty test is needed because all_of is true for an empty range. A sign is no digit, so
  // "-1" and "+5" fail here.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; }))
    return false;
  const int value = ProfileIntValue(digits);
  return value >= lowest && value <= highest;
}

void MidnightAsZero(std::string& hour) {
  if (Trimmed(hour) == "24") hour = "00";
}

}  // namespace

TimerSettingsForm CurrentTimerSettings() {
  const Settings& s = AppSettings();
  return {s.TimerEnable == "ON",
          s.TimerMode == 1 ? 1 : 0,
          s.StartHour,
          s.EndHour,
          s.Minutes,
          std::to_string(s.IntervalMinutes)};
}

TimerSaved SaveTimerSettings(TimerSettingsForm& form) {
  Trace("frmTimerSet_cmdOk_Click");
  // This has to run before the range checks, since 24 lies outside 0 to 23 and would be refused.
  MidnightAsZero(form.startHour);
  MidnightAsZero(form.endHour);
  if (!InRange(form.startHour, 0, 23)) return {TimerField::StartHour, {}};
  if (!InRange(form.endHour, 0, 23)) return {TimerField::EndHour, {}};
  if (!InRange(form.minutes, 0, 59)) return {TimerField::Minutes, {}};
  if (!InRange(form.interval, 1, INT_MAX)) {
    // With listed times a bad interval must not block OK: a box of "abc" with 30 in memory becomes
    // "30".
    if (form.kind != 0) return {TimerField::Interval, {}};
    form.interval = std::to_string(AppSettings().IntervalMinutes);
  }

  const std::string enable = form.on ? "ON" : "OFF";
  WriteResult written = WriteSettings({{Key::TimerEnable, enable},
                                       {Key::StartHour, form.startHour},
                                       {Key::EndHour, form.endHour},
                                       {Key::Minutes, form.minutes},
                                       {Key::IntervalMinutes, form.interval},
                                       {Key::TimerMode, form.kind == 0 ? "0" : "1"}});
  if (!written) return {TimerField::None, written};
  Settings& s = AppSettings();
  s.TimerEnable = enable;

  s.StartHour = Trimmed(form.startHour);
  s.EndHour = Trimmed(form.endHour);
  s.Minutes = Trimmed(form.minutes);
  s.IntervalMinutes = ProfileIntValue(form.interval);
  s.TimerMode = form.kind == 0 ? 0 : 1;
  // BuildSchedule takes the hours and minutes just stored, so it comes after them.
  s.Schedule = BuildSchedule(s.StartHour, s.EndHour, s.Minutes);
  return {};
}

}  // namespace vxq

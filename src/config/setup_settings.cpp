/*
 * Converts between the settings record and the fields of the setup dialog. CurrentSetup fills a
 * form from the record, using the choice functions to map each stored value to a list entry or
 * option index. SaveSetup goes the other way: it builds a changed copy of the record, writes the
 * keys to the file, and replaces the record only if the write succeeded. The lists for speed, mode
 * and time-outs come from the key table, so they follow its choices and range.
 */
#include "config/setup_settings.h"

#include <cstdio>

#include "config/profile.h"
#include "config/setting_values.h"
#include "core/log.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"

namespace vxq {

namespace {

// The dialog's four mode options, in the order of the key's choices.
const std::vector<std::string>& Modes() { return SettingKey(Key::Mode).choices; }

// Two-digit hours and fixed zero minutes: '-' with 9 gives "-0900". The hours must be passed
// without a sign of their own.
std::string Zone(char sign, int hours) {
  char text[8];
  std::snprintf(text, sizeof text, "%c%02d00", sign, hours);
  return text;
}

}  // namespace

const std::vector<std::string>& BaudList() { return SettingKey(Key::Baud).choices; }

// Holds 25 entries, built on first use: "+0000", then "-0100" to "-1200", then "+0100" to "+1200".
const std::vector<std::string>& TimeZoneList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l{"+0000"};
    for (int h = 1; h <= 12; ++h) l.push_back(Zone('-', h));
    for (int h = 1; h <= 12; ++h) l.push_back(Zone('+', h));
    return l;
  }();
  return list;
}

const std::vector<std::string>& TimeOutList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l;
    // The range is dereferenced unchecked, so the RcvTimeOut entry in the key table must keep one.
    // The send time-out has no list of its own here.
    const auto [lowest, highest] = *SettingKey(Key::RcvTimeOut).range;
    for (int m = lowest; m <= highest; ++m) l.push_back(std::to_string(m));
    return l;
  }();
  return list;
}

std::string BaudChoice(const std::string& baud) {
  for (const std::string& b : BaudList())
    if (b == baud) return b;
  return SettingDefault(SettingKey(Key::Baud));
}

std::string TimeZoneChoice(const std::string& timeZone) {
  // Only the sign and two hour digits count: "-0930" gives -9 and selects "-0900", so the minutes
  // are dropped. Text that reads as zero hours selects "+0000".
  const int h = ProfileIntValue(timeZone.substr(0, 3));
  if (h == 0) return "+0000";
  if (h < -12 || h > 12) return timeZone;
  return Zone(h < 0 ? '-' : '+', h < 0 ? -h : h);
}

std::string TimeOutChoice(int minutes) { return std::to_string(minutes); }

SetupForm CurrentSetup() {
  const Settings& s = AppSettings();
  SetupForm f;
  f.myCall = s.MyCall;
  f.homeRbbs = s.HomeRBBS;
  f.myName = s.MyName;
  f.timeZone = TimeZoneChoice(s.TimeZone);
  f.tnc = s.Link == "TNC";
  f.baud = BaudChoice(s.Baud);
  // Stored ports 1 to 4 become options 0 to 3. Any other port selects no option, and SaveSetup
  // then leaves the stored number alone, so port 7 survives an OK.
  f.port = s.Port >= 1 && s.Port <= 4 ? s.Port - 1 : -1;
  f.device = s.Device;
  f.flow = s.XFlow == 0 ? 0 : 1;
  f.sendDelay = std::to_string(s.SendDelay);
  f.rcvTimeOut = TimeOutChoice(s.RcvTimeOut);
  f.sendTimeOut = TimeOutChoice(s.SendTimeOut);
  // The mode stays -1 when the record's text equals none of the four choices; SaveSetup turns that
  // into the key's default.
  f.mode = -1;
  for (int m = 0; m < 4; ++m)
    if (s.Mode == Modes()[m]) f.mode = m;
  f.msgDir = s.MsgDir;
  f.editor = s.Editor;
  f.language = s.Language == 1 ? 1 : 0;
  return f;
}

WriteResult SaveSetup(const SetupForm& f) {
  Trace("frmSetup_cmdOK_Click");
  // Changes go into a copy, so a failed write leaves the running record untouched. Fields the
  // dialog doesn't show keep their present values.
  Settings s = AppSettings();
  s.MyCall = SjisUpper(f.myCall);
  s.HomeRBBS = SjisUpper(f.homeRbbs);
  s.MyName = f.myName;
  s.TimeZone = f.timeZone;
  s.Link = f.tnc ? "TNC" : "RS232C";
  s.Baud = f.baud;
  // Paths keep their letter case on this host (the editor, the message directory).
  s.Editor = f.editor;
  if (f.port >= 0) s.Port = f.port + 1;
  s.Device = f.device;
  s.Mode = f.mode >= 0 && f.mode < 4 ? Modes()[f.mode] : SettingDefault(SettingKey(Key::Mode));
  s.RcvTimeOut = ProfileIntValue(f.rcvTimeOut);
  s.SendTimeOut = ProfileIntValue(f.sendTimeOut);
  // The record holds the delay as text and as a number; both are set here so that they agree, and
  // the file gets the text as typed.
  s.SendDelayText = f.sendDelay;
  s.SendDelay = ProfileIntValue(f.sendDelay);
  s.XFlow = f.flow == 0 ? 0 : 1;
  s.Language = f.language == 1 ? 1 : 0;
  // The message directory is only written: the running program keeps its store.
  WriteResult written = WriteSettings({{Key::MyCall, s.MyCall},
                                       {Key::HomeRBBS, s.HomeRBBS},
                                       {Key::MyName, s.MyName},
                                       {Key::Link, s.Link},
                                       {Key::Baud, s.Baud},
                                       {Key::MsgDir, f.msgDir},
                                       {Key::Editor, s.Editor},
                                       {Key::Port, std::to_string(s.Port)},
                                       {Key::Device, s.Device},
                                       {Key::Mode, s.Mode},
                                       {Key::RcvTimeOut, f.rcvTimeOut},
                                       {Key::SendTimeOut, f.sendTimeOut},
                                       {Key::SendDelay, f.sendDelay},
                                       {Key::TimeZone, s.TimeZone},
                                       {Key::XFlow, s.XFlow == 0 ? "0" : "1"},
                                       {Key::Language, std::to_string(s.Language)}});
  // The language flag and the record change together, and only after the file has taken the
  // values.
  if (written) {
    AppState().LanguageEnglish = s.Language;
    AppSettings() = std::move(s);
  }
  return written;
}

std::string SetupNoticeText() {
  // The language now changes at once in the main window and the windows opened after it.
  return Bilingual(
      "メッセージを格納するディレクトリが変更された場合、\r\n"
      "その変更は次回起動時より有効となります。\r\n"
      "言語はメインウィンドウとこれから開くウィンドウですぐに変わります。",
      "A change of the message directory takes effect at the next start.\r\n"
      "The language changes at once in the main window and the windows opened from now on.");
}

// Without the quotes, a path such as "/opt/my editor" would split at the blank into a program and
// an argument.
std::string EditorCommandFor(const std::string& path) {
  if (path.find(' ') == std::string::npos) return path;
  return "\"" + path + "\"";
}

}  // namespace vxq

/*
 * Describes every setting of the profile file in one table and answers questions about it: which
 * key a name means, what its default is, and whether a value fits. Small builder functions each
 * fill or adjust a KeySpec and are nested to form a row, and the table is built once, on first
 * use. After that, callers look up a spec by id or by section and name and hand it to the
 * functions at the end, which tidy, check or replace a value. Values travel as text throughout,
 * numbers included, so one set of functions serves all key types.
 */
#include "config/setting_keys.h"

#include <climits>
#include <cstdlib>

#include "config/profile.h"
#include "core/paths.h"
#include "core/sjis.h"
#include "core/state.h"
#include "core/text_utils.h"

namespace vxq {

namespace {

// Paths keep their full length on this host; other texts have the lengths of the classic file.
constexpr int kPathChars = 4095;

// The first half of a per-window key's name in the file: "Main" and "_left" make "Main_left".
// FindSettingKey accepts no other prefixes.
constexpr const char* kWindowNames[] = {"Main",  "Editor",   "ListNext", "Monitor",
                                        "Panel", "Terminal", "TextView"};

using St = Settings;

// Sets what all the builders share; members not named here keep KeySpec's own initial values.
KeySpec Base(Key id, const char* section, const char* name, KeyType type) {
  KeySpec k;
  k.id = id;
  k.section = section;
  k.name = name;
  k.type = type;
  return k;
}

// `field` points to the Settings member that belongs to the key. It stays null for keys such as
// ToField or MailKill, so code that goes through `text` must test it first.
KeySpec Text(Key id, const char* section, const char* name, int maxChars, std::string def,
             Norm norm = Norm::Keep, std::string St::*field = nullptr) {
  KeySpec k = Base(id, section, name, KeyType::Text);
  k.def = std::move(def);
  k.maxChars = maxChars;
  k.norm = norm;
  k.text = field;
  return k;
}

// The default is a function because the program directory and the environment are known only at
// run time. With a null function, as for Device, SettingDefault falls back to `def`, which is not
// set here.
KeySpec PathKey(Key id, const char* section, const char* name, std::string (*hostDefault)(),
                std::string St::*field) {
  KeySpec k = Base(id, section, name, KeyType::Path);
  k.hostDefault = hostDefault;
  k.maxChars = kPathChars;
  k.norm = Norm::Path;
  k.text = field;
  return k;
}

// The default is kept as text, so that SettingDefault can return the same type for numbers, texts
// and paths.
KeySpec Number(Key id, const char* section, const char* name, int def, int St::*field = nullptr) {
  KeySpec k = Base(id, section, name, KeyType::Number);
  k.def = std::to_string(def);
  k.number = field;
  return k;
}

// Also wraps Text keys such as StartHour, whose value must then read as a number although it is
// kept as text. The policy decides what becomes of a stored value outside the range: MaxFrame 9 is
// pulled to 7 (Nearest), while Port 9 goes back to its default of 1 (Default).
KeySpec Ranged(KeySpec k, int lowest, int highest, OutOfBounds policy = OutOfBounds::Nearest) {
  k.range = std::pair{lowest, highest};
  k.outOfBounds = policy;
  return k;
}

// The choices are compared exactly, so write them in the form that the key's norm produces, such
// as upper case under Norm::Upper. A word has no nearest neighbour, hence the Default policy.
KeySpec OneOf(KeySpec k, std::vector<std::string> choices) {
  k.choices = std::move(choices);
  k.outOfBounds = OutOfBounds::Default;
  return k;
}

// Sets a second default beside `def`, which stays what SettingDefault returns: for ListCount that
// is 20, with 50 kept here.
KeySpec DialogDefault(KeySpec k, std::string def) {
  k.dialogDef = std::move(def);
  return k;
}

// For a key that is not a path but whose default must be computed, such as the font names that go
// through ToSjis. The function takes precedence over the `def` given to Text().
KeySpec HostDefault(KeySpec k, std::string (*hostDefault)()) {
  k.hostDefault = hostDefault;
  return k;
}

// Marks a key that exists once for each name in kWindowNames; its own name is then only the
// suffix.
KeySpec PerWindow(KeySpec k) {
  k.perWindow = true;
  return k;
}

// Plain functions, not constants, so that they fit the hostDefault pointer and read ProgramDir at
// the moment the default is asked for.
std::string ProgramDir() { return AppState().ProgramDir; }
std::string UnderProgramDir(const char* name) { return PathJoin(AppState().ProgramDir, name); }
std::string DjlDirDefault() { return UnderProgramDir("BBS"); }
std::string DjlSpoolDefault() { return UnderProgramDir("DJLSPOOL"); }
std::string SpoolDirDefault() { return UnderProgramDir("VXQSPOOL"); }
std::string OpenWithDesktop() { return "xdg-open"; }
std::string FontDefault() { return ToSjis("標準明朝"); }
// VISUAL is tried before EDITOR, and a variable that is set but empty counts as not set.
std::string EditorDefault() {
  for (const char* name : {"VISUAL", "EDITOR"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "xdg-open";
}

// The rows must stand in the order of the Key enumeration: the check after the list ends the
// program on first use if one is out of place, since SettingKey() would otherwise return the wrong
// spec. The table is static and constant, so pointers and references to its rows stay valid for
// the whole run.
const std::vector<KeySpec>& Table() {
  static const std::vector<KeySpec> table = [] {
    const std::vector<std::string> onOff = {"ON", "OFF"};
    // Read a row from the inside out: the inner call gives id, section, name, default and field,
    // and the wrappers add bounds or a second default. An upper bound of INT_MAX means no upper
    // limit and is shown as "or more". INT_MAX / 1024 is 2097151, the largest kilobyte count whose
    // size in bytes (2147482624) still fits an int.
    std::vector<KeySpec> t = {
        Text(Key::MyCall, "Config", "MyCall", 6, "NOCALL", Norm::Upper, &St::MyCall),
        Text(Key::HomeRBBS, "Config", "HomeRBBS", 39, "JA1BBS.#13.JNET.JPN.AS", Norm::Upper,
             &St::HomeRBBS),
        Text(Key::MyName, "Config", "MyName", 79, "", Norm::NulTrim, &St::MyName),
        // Any value other than "TNC" means a direct line.
        Text(Key::Link, "Config", "Link", 9, "RS232C", Norm::Upper, &St::Link),
        OneOf(Text(Key::Baud, "Config", "Baud", 9, "9600", Norm::Compact, &St::Baud),
              {"38400", "19200", "9600", "4800", "2400", "1200"}),
        Ranged(Number(Key::Port, "Config", "Port", 1, &St::Port), 1, 4, OutOfBounds::Default),
        PathKey(Key::Device, "Config", "Device", nullptr, &St::Device),
        Number(Key::PacLen, "Config", "PacLen", 128, &St::PacLen),
        // A KISS TNC: our AX.25's timers and counts and the TNC's parameters, with the
        // defaults of a TNC-2.
        Ranged(Number(Key::MaxFrame, "Config", "MaxFrame", 4, &St::MaxFrame), 1, 7),
        Ranged(Number(Key::Frack, "Config", "Frack", 3, &St::Frack), 1, 15),
        Ranged(Number(Key::Retry, "Config", "Retry", 10, &St::Retry), 0, 15),
        Ranged(Number(Key::Resptime, "Config", "Resptime", 5, &St::Resptime), 0, 250),
        Ranged(Number(Key::Check, "Config", "Check", 30, &St::Check), 1, 250),
        Ranged(Number(Key::TxDelay, "Config", "TxDelay", 30, &St::TxDelay), 0, 255),
        Ranged(Number(Key::Persist, "Config", "Persist", 63, &St::Persist), 0, 255),
        Ranged(Number(Key::SlotTime, "Config", "SlotTime", 10, &St::SlotTime), 0, 255),
        Ranged(Number(Key::TxTail, "Config", "TxTail", 10, &St::TxTail), 0, 255),
        Ranged(Number(Key::FullDup, "Config", "FullDup", 0, &St::FullDup), 0, 1),
        PathKey(Key::MsgDir, "Config", "MsgDir", ProgramDir, &St::MsgDir),
        PathKey(Key::UserDir, "Config", "UserDir", ProgramDir, &St::UserDir),
        PathKey(Key::Editor, "Config", "Editor", EditorDefault, &St::Editor),
        OneOf(Text(Key::Mode, "Config", "Mode", 9, "FWD", Norm::Upper, &St::Mode),
              {"FWD", "AUTO", "DJLMB", "ATERM"}),
        Text(Key::TimeZone, "Config", "TimeZone", 5, "+0900", Norm::Keep, &St::TimeZone),
        Ranged(Number(Key::RcvTimeOut, "Config", "RcvTimeOut", 3, &St::RcvTimeOut), 1, 30),
        Ranged(Number(Key::SendTimeOut, "Config", "SendTimeOut", 1, &St::SendTimeOut), 1, 30),
        Text(Key::SendDelay, "Config", "SendDelay", 9, "0", Norm::Keep, &St::SendDelayText),
        Ranged(Number(Key::XFlow, "Config", "XFlow", 0, &St::XFlow), 0, 1),
        // Any value other than 1 is Japanese.
        Ranged(Number(Key::Language, "Config", "Language", 0, &St::Language), 0, 1,
               OutOfBounds::Default),
        // On only when it is exactly "ON".
        Text(Key::Monitor, "Config", "Monitor", 9, "ON", Norm::Keep, &St::MonitorText),
        Number(Key::TextViewMode, "Config", "TextViewMode", 0),
        Ranged(Number(Key::DeleteDay, "Config", "DeleteDay", 7), 0, INT_MAX),
        Ranged(Number(Key::MaxMessageKB, "Config", "MaxMessageKB", 4096), 1, INT_MAX / 1024),

        HostDefault(Text(Key::TextViewFontName, "Font", "TextViewFontName", 19, "", Norm::Trim,
                         &St::TextViewFontName),
                    FontDefault),
        Text(Key::TextViewFontSize, "Font", "TextViewFontSize", 4, "12", Norm::Keep,
             &St::TextViewFontSizeText),
        HostDefault(Text(Key::ListMenuFontName, "Font", "ListMenuFontName", 19, "", Norm::Trim,
                         &St::ListMenuFontName),
                    FontDefault),
        Text(Key::ListMenuFontSize, "Font", "ListMenuFontSize", 4, "12", Norm::Keep,
             &St::ListMenuFontSizeText),

        OneOf(Text(Key::TimerEnable, "Timer", "Enable", 4, "OFF", Norm::Upper, &St::TimerEnable),
              onOff),
        // The timer dialog takes 24 for midnight. A time or an interval the dialog would
        // refuse is not taken at all: the nearest bound would start runs at a time nobody
        // asked for, or every minute.
        Ranged(Text(Key::StartHour, "Timer", "StartHour", 4, "00", Norm::Trim, &St::StartHour), 0,
               24, OutOfBounds::Default),
        Ranged(Text(Key::EndHour, "Timer", "EndHour", 4, "23", Norm::Trim, &St::EndHour), 0, 24,
               OutOfBounds::Default),
        Ranged(Text(Key::Minutes, "Timer", "Minutes", 4, "00", Norm::Trim, &St::Minutes), 0, 59,
               OutOfBounds::Default),
        Ranged(Number(Key::TimerMode, "Timer", "Mode", 0, &St::TimerMode), 0, 1,
               OutOfBounds::Default),
        Ranged(Number(Key::IntervalMinutes, "Timer", "IntervalMinutes", 60, &St::IntervalMinutes),
               1, INT_MAX, OutOfBounds::Default),

        OneOf(Text(Key::ServerEnable, "Server", "Enable", 4, "OFF", Norm::Upper, &St::ServerEnable),
              onOff),

        PathKey(Key::djldir, "Option", "djldir", DjlDirDefault, &St::djldir),
        PathKey(Key::djlspool, "Option", "djlspool", DjlSpoolDefault, &St::djlspool),
        PathKey(Key::spooldir, "Option", "spooldir", SpoolDirDefault, &St::spooldir),
        // -1: spooled messages are the user's own; any other value keeps their sender.
        Number(Key::spoolup, "Option", "spoolup", -1, &St::spoolup),
        PathKey(Key::HTMLEditor, "Option", "HTMLEditor", OpenWithDesktop, &St::HTMLEditor),
        PathKey(Key::WEBBrowser, "Option", "WEBBrowser", OpenWithDesktop, &St::WEBBrowser),

        // The run knows no kind when none is stored; the dialog offers the first.
        DialogDefault(Text(Key::RBBS, "AutoPilot", "RBBS", 29, "", Norm::NulTrim), "RLI/DJL"),
        Text(Key::TitlePrompt, "AutoPilot", "TitlePrompt", 159, "", Norm::Keep, &St::TitlePrompt),
        Text(Key::ReadCommand, "AutoPilot", "ReadCommand", 6, "R", Norm::Keep, &St::ReadCommand),
        // Any value other than 1 is the form "L xxxx yyyy".
        Ranged(Number(Key::ListCommand, "AutoPilot", "ListCommand", 0), 0, 1, OutOfBounds::Default),
        DialogDefault(Text(Key::ListNum, "AutoPilot", "ListNum", 9, "0", Norm::NulTrim), "1000"),
        DialogDefault(Text(Key::ListCount, "AutoPilot", "ListCount", 9, "20", Norm::NulTrim), "50"),
        Ranged(Number(Key::ToFieldColum, "AutoPilot", "ToFieldColum", 17), 1, INT_MAX),
        DialogDefault(Ranged(Number(Key::AtbbsColum, "AutoPilot", "AtbbsColum", 24), 1, INT_MAX),
                      "31"),
        DialogDefault(Ranged(Number(Key::CallColum, "AutoPilot", "CallColum", 31), 1, INT_MAX),
                      "24"),
        Ranged(Number(Key::TitleColum, "AutoPilot", "TitleColum", 48), 1, INT_MAX),
        // 0: the list carries no size.
        Ranged(Number(Key::SizeColum, "AutoPilot", "SizeColum", 0), 0, INT_MAX),
        // Others' messages listed larger are passed over; 0: no limit.
        Ranged(Number(Key::DownloadMaxKB, "AutoPilot", "DownloadMaxKB", 0), 0, INT_MAX / 1024),
        // On when the first character is "Y".
        Text(Key::MailKill, "AutoPilot", "MailKill", 4, "Y"),
        Text(Key::SysopMode, "AutoPilot", "SysopMode", 4, "N"),
        Ranged(Number(Key::TimeLimit, "AutoPilot", "TimeLimit", -1, &St::TimeLimit), -1, INT_MAX),
        Text(Key::ToField, "AutoPilot", "ToField", 199, ""),
        Text(Key::Atbbs, "AutoPilot", "Atbbs", 199, ""),
        Text(Key::CallSign, "AutoPilot", "CallSign", 199, ""),

        // Absent (-1) counts as 1.
        Ranged(Number(Key::NextNumber, "Mail", "NextNumber", -1), -1, 32767, OutOfBounds::Default),

        Ranged(Number(Key::WindowState, "Window", "WindowState", 0), 0, 2, OutOfBounds::Default),
        Number(Key::PanelMode, "Window", "Panel_Mode", 0),
        PerWindow(Number(Key::WinLeft, "Window", "_left", 0)),
        PerWindow(Number(Key::WinTop, "Window", "_Top", 0)),
        PerWindow(Number(Key::WinWidth, "Window", "_Width", 9600)),
        PerWindow(Number(Key::WinHeight, "Window", "_Height", 6000)),

        // The web page's password as a salted crypt(3) hash; empty: no password, the page is
        // served to this computer only.
        Text(Key::WebPasswordHash, "Web", "PasswordHash", 255, ""),
    };
    // SettingKey() finds a key by its place.
    for (size_t i = 0; i < t.size(); ++i)
      if (static_cast<size_t>(t[i].id) != i) std::abort();
    return t;
  }();
  return table;
}

// The text must be longer than the suffix, not equal to it: "_left" alone names no window. The
// size test also keeps the subtraction below from wrapping around.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() &&
         ProfileNamesEqual(text.substr(text.size() - suffix.size()), suffix);
}

// Both ends belong to the range, and a key without one accepts any number.
bool InRange(const KeySpec& spec, int value) {
  return !spec.range || (value >= spec.range->first && value <= spec.range->second);
}

bool IsChoice(const KeySpec& spec, const std::string& value) {
  if (spec.choices.empty()) return true;
  for (const std::string& c : spec.choices)
    if (c == value) return true;
  return false;
}

// A number as a box of digits holds it: an optional sign, then digits only.
bool IsNumberText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only one sign is taken off, so "+-5" fails at the digit test.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  // Refuses an empty text and a lone sign, both of which ProfileIntValue would read as 0.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// For a text of blanks alone the first erase already empties it; the second then finds nothing,
// and npos + 1 wraps to 0, a valid position in an empty string.
std::string TrimBlanks(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// "/home/x//" becomes "/home/x", but a lone "/" stays, since without it the root directory would
// turn into an empty path.
std::string StripSeparators(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Normalise(const std::string& v, Norm norm) {
  switch (norm) {
    case Norm::Keep:
      return v;
    case Norm::NulTrim:
      return NulTrim(v);
    case Norm::Compact:
      return SpaceCut(v);
    // Calls for the same SpaceCut as Compact, then upper case. The second byte of a Shift_JIS
    // character can have the value of an ASCII letter, so a plain bytewise toupper could damage
    // the text.
    case Norm::Upper:
      return SjisUpper(SpaceCut(v));
    case Norm::Trim:
      return TrimBlanks(v);
    case Norm::Path:
      return StripSeparators(NulCut(v));
  }
  // Reached only by a norm without a case above; the value then passes unchanged.
  return v;
}

}  // namespace

std::span<const KeySpec> SettingKeys() { return Table(); }

// Indexes directly, without a search or a bounds check, and so relies on the row order verified in
// Table().
const KeySpec& SettingKey(Key id) { return Table()[static_cast<size_t>(id)]; }

std::span<const char* const> WindowNames() { return kWindowNames; }

// The section has to match as well, because "Enable" exists under both "Timer" and "Server".
// `window` may be null, and it is written only when a per-window key is found; otherwise it keeps
// its old content.
const KeySpec* FindSettingKey(std::string_view section, std::string_view name,
                              std::string* window) {
  for (const KeySpec& k : Table()) {
    if (!ProfileNamesEqual(section, k.section)) continue;
    if (!k.perWindow) {
      if (ProfileNamesEqual(name, k.name)) return &k;
      continue;
    }
    // The suffix is tested first and the rest of the name must then be a known window:
    // "TextView_Width" leaves "TextView" and matches, while "Other_Width" falls through to the
    // next row and in the end gives null.
    if (!EndsWithNoCase(name, k.name)) continue;
    const std::string_view prefix = name.substr(0, name.size() - std::string_view(k.name).size());
    for (const char* w : kWindowNames)
      if (ProfileNamesEqual(prefix, w)) {
        // Returns the table's own spelling, so "main_LEFT" reports "Main".
        if (window) *window = w;
        return &k;
      }
  }
  return nullptr;
}

// The reverse of FindSettingKey. A per-window key needs a window name here; without one the result
// is the bare suffix.
std::string SettingKeyName(const KeySpec& spec, std::string_view window) {
  return spec.perWindow ? std::string(window) + spec.name : std::string(spec.name);
}

// Builds the text from whichever limits the key has: "1 to 4" for Port, "0 or more" for DeleteDay,
// "a whole number" for PacLen, and "ON, OFF; at most 4 characters" for the timer's Enable.
std::string SettingBoundsText(const KeySpec& spec) {
  std::string text;
  if (spec.range) {
    text = std::to_string(spec.range->first);
    text +=
        spec.range->second == INT_MAX ? " or more" : " to " + std::to_string(spec.range->second);
  }
  for (const std::string& c : spec.choices) text += (text.empty() ? "" : ", ") + c;
  if (text.empty() && spec.type == KeyType::Number) text = "a whole number";
  // A path's length limit is left out of the text, although SettingValueAllowed applies it.
  if (spec.type != KeyType::Number && spec.maxChars > 0 && spec.type != KeyType::Path)
    text += (text.empty() ? "" : "; ") + std::string("at most ") + std::to_string(spec.maxChars) +
            " characters";
  return text;
}

// The strict check, which refuses a value where SettingInBounds would replace it. The digit test
// has to come before the range test, because ProfileIntValue reads "12abc" as 12 and "abc" as 0,
// and either could pass as in range.
bool SettingValueAllowed(const KeySpec& spec, const std::string& value) {
  if (spec.type == KeyType::Number || spec.range)
    return IsNumberText(value) && InRange(spec, ProfileIntValue(value));
  // The length is counted in bytes and before tidying, so surrounding blanks count and a
  // double-byte character counts as two.
  if (static_cast<int>(value.size()) > spec.maxChars) return false;
  // Tidied first, so "on" is accepted for a key whose choices are in upper case.
  return IsChoice(spec, TidiedValue(spec, value));
}

// An empty optional means that the value may stay as it is, in its own spelling: "07" for
// StartHour is not rewritten as "7". Choices are compared with the value as given, so pass it
// through TidiedValue first, or "on" will be replaced by the default.
std::optional<std::string> SettingInBounds(const KeySpec& spec, const std::string& value) {
  if (spec.range) {
    // Text without leading digits counts as 0 and is then judged like any number: "abc" for
    // MaxFrame gives 0, below the range, and so becomes "1", not the default 4.
    const int n = ProfileIntValue(value);
    if (InRange(spec, n)) return std::nullopt;
    if (spec.outOfBounds == OutOfBounds::Default) return SettingDefault(spec);
    // The value is known to be outside the range here, so if it is not below the lower end it must
    // be above the upper one.
    return std::to_string(n < spec.range->first ? spec.range->first : spec.range->second);
  }
  if (IsChoice(spec, value)) return std::nullopt;
  return SettingDefault(spec);
}

std::string TidiedValue(const KeySpec& spec, const std::string& value) {
  return Normalise(value, spec.norm);
}

// The host function runs at each call, so the result follows the current program directory and
// environment. That is also why it returns a string by value.
std::string SettingDefault(const KeySpec& spec) {
  return spec.hostDefault ? spec.hostDefault() : spec.def;
}

}  // namespace vxq

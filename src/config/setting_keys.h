// Every key of the settings file, once: its section and name, its type, its default, its
// bounds and how a value is tidied after reading. Every key lives in the settings file
// (AppState().SettingsPath); nothing else names a key or passes the file. A key is named in
// code by its `Key`, so a misspelt key does not compile; `vxq set` and `vxq settings` find a
// key by its name through FindSettingKey.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_record.h"

namespace vxq {

enum class Key {
  // [Config]
  MyCall,
  HomeRBBS,
  MyName,
  Link,
  Baud,
  Port,
  Device,
  PacLen,
  MaxFrame,
  Frack,
  Retry,
  Resptime,
  Check,
  TxDelay,
  Persist,
  SlotTime,
  TxTail,
  FullDup,
  MsgDir,
  UserDir,
  Editor,
  Mode,
  TimeZone,
  RcvTimeOut,
  SendTimeOut,
  SendDelay,
  XFlow,
  Language,
  Monitor,
  TextViewMode,
  DeleteDay,
  MaxMessageKB,
  // [Font]
  TextViewFontName,
  TextViewFontSize,
  ListMenuFontName,
  ListMenuFontSize,
  // [Timer]
  TimerEnable,
  StartHour,
  EndHour,
  Minutes,
  TimerMode,
  IntervalMinutes,
  // [Server]
  ServerEnable,
  // [Option]
  djldir,
  djlspool,
  spooldir,
  spoolup,
  HTMLEditor,
  WEBBrowser,
  // [AutoPilot]
  RBBS,
  TitlePrompt,
  ReadCommand,
  ListCommand,
  ListNum,
  ListCount,
  ToFieldColum,
  AtbbsColum,
  CallColum,
  TitleColum,
  SizeColum,
  DownloadMaxKB,
  MailKill,
  SysopMode,
  TimeLimit,
  ToField,
  Atbbs,
  CallSign,
  // [Mail]
  NextNumber,
  // [Window]
  WindowState,
  PanelMode,
  // [Window] Name + suffix, one of each per window (WindowNames())
  WinLeft,
  WinTop,
  WinWidth,
  WinHeight,
  // [Web]
  WebPasswordHash,
};

// Number: read as the profile integer read reads it. Text and Path: the stored text, cut to
// the key's length; a path keeps its full length, its case and its blanks on this host.
enum class KeyType { Text, Number, Path };

// How a text value is tidied after reading.
enum class Norm {
  Keep,     // as read
  NulTrim,  // trailing NULs removed (free text such as the name)
  Compact,  // every blank removed, ends at the first NUL
  Upper,    // as Compact, then upper case
  Trim,     // blanks removed at both ends
  Path,     // ends at the first NUL, trailing separators removed; case and blanks kept
};

// What a hand-edited value outside the bounds is taken as: the nearest bound (a number box)
// or the default (a list of choices).
enum class OutOfBounds { Nearest, Default };

struct KeySpec {
  Key id = Key::MyCall;
  const char* section = "";
  const char* name = "";  // for a window's geometry: the suffix after the window's name
  KeyType type = KeyType::Text;
  std::string def;                         // the default when the key is absent
  std::string (*hostDefault)() = nullptr;  // a default that depends on the host, if any
  int maxChars = 0;                        // Text: the longest value read
  Norm norm = Norm::Keep;
  // Number keys, and Text keys read as a number: the value's range, when it has one.
  std::optional<std::pair<int, int>> range;
  // Text keys with a fixed set of values (after the key's tidying).
  std::vector<std::string> choices;
  OutOfBounds outOfBounds = OutOfBounds::Nearest;
  // The default of the AutoPilot settings dialog where it differs from the run's.
  std::optional<std::string> dialogDef;
  // The field of the settings record the loader fills; null: read by its owner when used.
  std::string Settings::*text = nullptr;
  int Settings::*number = nullptr;
  bool perWindow = false;  // Name + suffix for each window of WindowNames()
};

// Every key, in the order of the file's sections.
std::span<const KeySpec> SettingKeys();
const KeySpec& SettingKey(Key id);
// The windows that store their geometry ("Main", "Editor", ...).
std::span<const char* const> WindowNames();

// A key named in a file or on the command line, found without regard to case; a window's
// geometry key by its full name ("Main_left"). `window` receives the window's name.
const KeySpec* FindSettingKey(std::string_view section, std::string_view name,
                              std::string* window = nullptr);
// The name of the key in the file: a window's geometry key is the window's name + suffix.
std::string SettingKeyName(const KeySpec& spec, std::string_view window = {});

// What the range and the choices allow, for messages ("1 to 30", "ON, OFF"); "" for none.
std::string SettingBoundsText(const KeySpec& spec);
// Whether a value (as written) is allowed: within the length, the range and, once tidied as
// the readers tidy it, the choices.
bool SettingValueAllowed(const KeySpec& spec, const std::string& value);
// A value as read (already tidied) brought within the bounds as the dialogs would; nothing
// when it is within them.
std::optional<std::string> SettingInBounds(const KeySpec& spec, const std::string& value);

// A text as the readers of the key see it after reading (the key's Norm).
std::string TidiedValue(const KeySpec& spec, const std::string& value);

// The host default of a key (paths under the program directory, the editor from $VISUAL or
// $EDITOR), or the table's.
std::string SettingDefault(const KeySpec& spec);

}  // namespace vxq

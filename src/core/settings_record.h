// The settings record: every key the loader reads (config/settings.h), plus the derived
// fields. Program-wide: every subsystem reads it through AppSettings(). The keys' defaults
// are the table's (config/setting_keys.h, DefaultSettings()), not given here.
#pragma once

#include <string>
#include <vector>

namespace vxq {

struct Settings {
  // [Config]
  std::string MyCall;
  std::string HomeRBBS;
  std::string MyName;
  std::string Link;
  std::string Baud;
  int Port = 0;
  std::string Device;  // a device path, tcp:, agw: or kiss: (link/link_device.h); empty: Port
  int PacLen = 0;      // the frame length on a soundcard modem's radio link
  // Our own AX.25 on a KISS TNC, in a TNC-2's units: MAXFRAME frames, FRACK seconds,
  // RETRY tries, RESPTIME 100 ms, CHECK 10 s; and the KISS parameters (10 ms, PERSIST 0-255).
  int MaxFrame = 0;
  int Frack = 0;
  int Retry = 0;
  int Resptime = 0;
  int Check = 0;
  int TxDelay = 0;
  int Persist = 0;
  int SlotTime = 0;
  int TxTail = 0;
  int FullDup = 0;
  std::string MsgDir;
  std::string UserDir;
  std::string Editor;
  std::string Mode;
  std::string TimeZone;
  int RcvTimeOut = 0;
  int SendTimeOut = 0;
  std::string SendDelayText;
  int XFlow = 0;
  int Language = 0;
  std::string MonitorText;
  // [Font]
  std::string TextViewFontName;
  std::string TextViewFontSizeText;
  std::string ListMenuFontName;
  std::string ListMenuFontSizeText;
  // [Timer]
  std::string TimerEnable;
  std::string StartHour;
  std::string EndHour;
  std::string Minutes;
  int TimerMode = 0;
  int IntervalMinutes = 0;
  // [Server]
  std::string ServerEnable;
  // [Option]
  std::string djldir;
  std::string djlspool;
  std::string spooldir;
  int spoolup = 0;
  std::string HTMLEditor;
  std::string WEBBrowser;
  // [AutoPilot] keys the loader reads
  std::string TitlePrompt;
  int TimeLimit = 0;
  std::string ReadCommand;

  // Derived fields.
  std::string UserDirPrefix;  // the user-file directory (files are joined onto it)
  bool MonitorOn = true;
  int SendDelay = 0;
  int TextViewFontSize = 12;
  int ListMenuFontSize = 12;
  std::vector<std::string> Schedule;  // "hh:mm" entries, then the end marker "-1"
  bool DeveloperFlag = false;
  bool DjlSubdirectory = false;
};

Settings& AppSettings();

// The operating modes (`Config` `Mode`).
inline constexpr const char* kModeForward = "FWD";     // a forwarding partner of the home BBS
inline constexpr const char* kModeAutoPilot = "AUTO";  // AutoPilot runs
inline constexpr const char* kModeDjl = "DJLMB";       // the DJL mailbox on this machine
inline bool ForwardMode() { return AppSettings().Mode == kModeForward; }
inline bool DjlMode() { return AppSettings().Mode == kModeDjl; }

// The path of a user file: the user-file directory joined with the name, found without
// regard to letter case.
std::string UserFile(const std::string& name);

}  // namespace vxq

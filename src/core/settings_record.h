// The settings record: every key the loader reads (config/settings.h), plus the derived
// fields. Program-wide: every subsystem reads it through AppSettings().
#pragma once

#include <string>
#include <vector>

namespace vxq {

struct Settings {
  // [Config]
  std::string MyCall = "NOCALL";
  std::string HomeRBBS;
  std::string MyName;
  std::string Link = "RS232C";
  std::string Baud = "9600";
  int Port = 1;
  std::string Device;  // a device path, tcp:, agw: or kiss: (link/link_device.h); empty: Port
  int PacLen = 128;    // the frame length on a soundcard modem's radio link
  // Our own AX.25 on a KISS TNC, in a TNC-2's units: MAXFRAME frames, FRACK seconds,
  // RETRY tries, RESPTIME 100 ms, CHECK 10 s; and the KISS parameters (10 ms, PERSIST 0-255).
  int MaxFrame = 4;
  int Frack = 3;
  int Retry = 10;
  int Resptime = 5;
  int Check = 30;
  int TxDelay = 30;
  int Persist = 63;
  int SlotTime = 10;
  int TxTail = 10;
  int FullDup = 0;
  std::string MsgDir;
  std::string UserDir;
  std::string Editor;
  std::string Mode = "FWD";
  std::string TimeZone = "+0900";
  int RcvTimeOut = 3;
  int SendTimeOut = 1;
  std::string SendDelayText = "0";
  int XFlow = 0;
  int Language = 0;
  std::string MonitorText = "ON";
  // [Font]
  std::string TextViewFontName;
  std::string TextViewFontSizeText = "12";
  std::string ListMenuFontName;
  std::string ListMenuFontSizeText = "12";
  // [Timer]
  std::string TimerEnable = "OFF";
  std::string StartHour = "00";
  std::string EndHour = "23";
  std::string Minutes = "00";
  int TimerMode = 0;
  int IntervalMinutes = 60;
  // [Server]
  std::string ServerEnable = "OFF";
  // [Option]
  std::string djldir;
  std::string djlspool;
  std::string spooldir;
  int spoolup = -1;
  std::string HTMLEditor;
  std::string WEBBrowser;
  // [AutoPilot] keys the loader reads
  std::string TitlePrompt;
  int TimeLimit = -1;
  std::string ReadCommand = "R";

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

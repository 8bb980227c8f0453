/*
 * Keeps window geometry in the Window section of the settings file, under four keys built from the
 * window's name.
 */
#include "config/win_pos.h"

#include "config/profile.h"
#include "core/log.h"
#include "core/state.h"

namespace vxq {

// Each missing key falls back on its own: the default 9600 by 6000 twips is 640 by 400 pixels at
// 96 pixels per inch.
WinPos ReadWinPos(const std::string& name) {
  Trace("ReadWinPos");
  const std::string& file = AppState().SettingsPath;
  WinPos p;
  p.width = GetPrivateProfileInt("Window", name + "_Width", 9600, file);
  p.height = GetPrivateProfileInt("Window", name + "_Height", 6000, file);
  p.left = GetPrivateProfileInt("Window", name + "_left", 0, file);
  p.top = GetPrivateProfileInt("Window", name + "_Top", 0, file);
  return p;
}

// ReadWinPos gives 0 for a missing left edge, which is also a valid place, so this asks with
// -32768 as the mark for "not stored".
bool HasStoredWinPos(const std::string& name) {
  return GetPrivateProfileInt("Window", name + "_left", -32768, AppState().SettingsPath) != -32768;
}

void WrtWinPos(const std::string& name, const WinPos& p) {
  Trace("WrtWinPos");
  const std::string& file = AppState().SettingsPath;
  WritePrivateProfileString("Window", name + "_left", std::to_string(p.left), file);
  WritePrivateProfileString("Window", name + "_Top", std::to_string(p.top), file);
  WritePrivateProfileString("Window", name + "_Width", std::to_string(p.width), file);
  WritePrivateProfileString("Window", name + "_Height", std::to_string(p.height), file);
}

}  // namespace vxq

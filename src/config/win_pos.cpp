/*
 * Loads and stores a window's place and size, with the window's name passed along to pick its own
 * set of settings.
 */
#include "config/win_pos.h"

#include "config/setting_values.h"
#include "core/log.h"

namespace vxq {

WinPos ReadWinPos(const std::string& name) {
  Trace("ReadWinPos");
  // All four defaults of WinPos are overwritten below, so a missing entry yields whatever
  // ReadSettingInt gives, not 9600 by 6000.
  WinPos p;
  p.width = ReadSettingInt(Key::WinWidth, name);
  p.height = ReadSettingInt(Key::WinHeight, name);
  p.left = ReadSettingInt(Key::WinLeft, name);
  p.top = ReadSettingInt(Key::WinTop, name);
  return p;
}

// The left edge stands for the whole set, because WrtWinPos hands over all four values in one
// call.
bool HasStoredWinPos(const std::string& name) { return SettingStored(Key::WinLeft, name); }

WriteResult WrtWinPos(const std::string& name, const WinPos& p) {
  Trace("WrtWinPos");
  return WriteSettings({{Key::WinLeft, std::to_string(p.left), name},
                        {Key::WinTop, std::to_string(p.top), name},
                        {Key::WinWidth, std::to_string(p.width), name},
                        {Key::WinHeight, std::to_string(p.height), name}});
}

}  // namespace vxq

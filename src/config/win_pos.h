// Window geometry in the settings file, in twips (1440 per logical inch).
#pragma once

#include <string>

#include "core/write_result.h"

namespace vxq {

struct WinPos {
  int left = 0;
  int top = 0;
  int width = 9600;
  int height = 6000;
};

// Reads Name_Width, Name_Height, Name_left, Name_Top, in that order.
WinPos ReadWinPos(const std::string& name);
// Whether a place was ever stored under the name (Name_left present).
bool HasStoredWinPos(const std::string& name);
// Writes Name_left, Name_Top, Name_Width, Name_Height, together.
[[nodiscard]] WriteResult WrtWinPos(const std::string& name, const WinPos& pos);

}  // namespace vxq

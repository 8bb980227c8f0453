// The fonts the windows ask for by their stored face names, with installed fall-backs.
#pragma once

#include <QFont>
#include <string>

namespace vxq::ui {

// "FixedSys" where installed, else a monospace face with Japanese glyphs.
QFont FixedSysFont(int pointSize = 10);

// A stored face (engine bytes, as the settings file holds it) at a size in points. A face that
// is not installed falls back to a fixed-pitch Japanese face, so fixed-column text still lines
// up; "標準明朝" and the other mincho faces to a mincho.
QFont StoredFont(const std::string& face, int pointSize);

}  // namespace vxq::ui

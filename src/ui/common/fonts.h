// The fonts the windows ask for by their stored face names, with installed fall-backs.
#pragma once

#include <QFont>

namespace vxq::ui {

// "FixedSys" where installed, else a monospace face with Japanese glyphs.
QFont FixedSysFont(int pointSize = 10);

}  // namespace vxq::ui

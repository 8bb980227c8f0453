// The fonts the windows ask for by their stored face names, with installed fall-backs.
#pragma once

#include <QFont>
#include <string>

namespace vxq::ui {

// "FixedSys" where installed, else a monospace face with Japanese glyphs.
QFont FixedSysFont(int pointSize = 10);

// A stored face (engine bytes, as the settings file holds it) at a size in points, for the
// list, the viewer and the editor. A face that is not installed ("標準明朝", the default,
// included) falls back to a fixed-pitch Gothic face: fixed-column text still lines up, and
// call signs and numbers read right (1, l and I differ; a mincho shows "JA1DEF" as "JAlDEF").
// A face the user chose that is installed, a mincho too, stays.
QFont StoredFont(const std::string& face, int pointSize);

// The font with the face it really shows in as its only family: a font dialog opened on it
// has that face selected, not the first name in a list of fall-backs.
QFont ShownFont(const QFont& font);

}  // namespace vxq::ui

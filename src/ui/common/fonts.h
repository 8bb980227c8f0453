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

// The same for the message list, where call signs are read: a face that is not installed,
// "標準明朝" included, falls back to a Gothic face, in which 1, l and I differ.
QFont ListFont(const std::string& face, int pointSize);

// The font with the face it really shows in as its only family: a font dialog opened on it
// has that face selected, not the first name in a list of fall-backs.
QFont ShownFont(const QFont& font);

}  // namespace vxq::ui

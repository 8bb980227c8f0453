#include "ui/common/fonts.h"

#include <QStringList>

namespace vxq::ui {

QFont FixedSysFont(int pointSize) {
  QFont f;
  // IPAGothic is fixed-pitch in both halves (half-width ASCII, full-width kana and kanji).
  f.setFamilies({"FixedSys", "IPAGothic", "Noto Sans Mono CJK JP", "monospace"});
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSize(pointSize);
  return f;
}

}  // namespace vxq::ui

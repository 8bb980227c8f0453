#include "ui/common/fonts.h"

#include <QFontInfo>
#include <QStringList>

#include "ui/common/qt_text.h"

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

QFont StoredFont(const std::string& face, int pointSize) {
  const QString name = ToQt(face).trimmed();
  QStringList families;
  if (!name.isEmpty()) families << name;
  // IPAGothic and IPAMincho (not their P variants) are fixed-pitch in both halves.
  families << "IPAGothic"
           << "IPAMincho"
           << "Noto Sans Mono CJK JP"
           << "monospace";
  QFont f;
  f.setFamilies(families);
  f.setStyleHint(QFont::TypeWriter);
  if (pointSize > 0) f.setPointSize(pointSize);
  return f;
}

QFont ShownFont(const QFont& font) {
  QFont shown = font;
  const QString family = QFontInfo(font).family();
  shown.setFamilies({family});
  shown.setFamily(family);
  return shown;
}

}  // namespace vxq::ui

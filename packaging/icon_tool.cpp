// Writes the program's icon as PNG files in the sizes of the freedesktop icon theme:
// icon_tool DIR SIZE... gives DIR/SIZExSIZE/apps/vxqnews.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/common/product_logo.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR SIZE...\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    if (size < 8 || !QDir().mkpath(dir) ||
        !vxq::ui::ProductIcon(size).save(dir + QStringLiteral("/vxqnews.png"))) {
      std::fprintf(stderr, "%s: cannot write the %s pixel icon under %s\n", argv[0], argv[i],
                   argv[1]);
      return 1;
    }
  }
  return 0;
}

/*
 * Rebuilds a flat, indented list on each change of folder instead of keeping a tree. Each row
 * carries its full path as item data, so activating a row hands that path to SetPath, which fills
 * the list anew and reports the change through pathChanged.
 */
#include "config/ui/dir_list.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>

namespace vxq::ui {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

DirList::DirList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { SetPath(item->data(kPathRole).toString()); });
}

void DirList::SetPath(const QString& path, bool notify) {
  path_ = QDir::cleanPath(path);
  clear();
  // The folders from the root down, each one step further in.
  const QStringList parts = path_.split('/', Qt::SkipEmptyParts);
  QString walked = "/";
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // For "/home/ann" this is 2: the rows at depth 0 to 2 get the open icon, the subfolders at depth
  // 3 the closed one.
  const int openDepth = static_cast<int>(parts.size());
  auto add = [&, this](const QString& shown, const QString& full, int depth) {
    auto* item = new QListWidgetItem(depth <= openDepth ? open : closed,
                                     QString(depth * 2, ' ') + shown, this);
    item->setData(kPathRole, full);
    return item;
  };
  QListWidgetItem* current = add("/", "/", 0);
  for (int i = 0; i < parts.size(); ++i) {
    walked = QDir(walked).filePath(parts[i]);
    current = add(parts[i], walked, i + 1);
  }
  const QStringList subdirs =
      QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& d : subdirs)
    add(d, QDir(path_).filePath(d), static_cast<int>(parts.size()) + 1);
  // Selecting a row does not activate it, so this does not lead back into SetPath.
  setCurrentItem(current);
  if (notify) emit pathChanged(path_);
}

// Climbs one parent at a time: "/a/b/c" with only "/a" present gives "/a". An empty path counts as
// "/".
QString NearestDirectory(const QString& path) {
  QString p = QDir::cleanPath(path.isEmpty() ? QString("/") : path);
  while (!QFileInfo(p).isDir() && p != "/" && !p.isEmpty()) p = QFileInfo(p).path();
  return QFileInfo(p).isDir() ? p : QString("/");
}

}  // namespace vxq::ui

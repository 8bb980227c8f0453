// A directory list in the manner of a classic folder chooser: the folders from the root down
// to the current one, then the current folder's subfolders; activating one makes it current.
#pragma once

#include <QListWidget>
#include <QString>

namespace vxq::ui {

class DirList : public QListWidget {
  Q_OBJECT
 public:
  explicit DirList(QWidget* parent = nullptr);

  // Shows `path` (an existing directory) as the current folder; emits pathChanged when
  // `notify`.
  void SetPath(const QString& path, bool notify = true);
  const QString& Path() const { return path_; }

 signals:
  void pathChanged(const QString& path);

 private:
  QString path_;
};

// The existing directory nearest to `path`: itself, else its nearest existing parent, else
// "/".
QString NearestDirectory(const QString& path);

}  // namespace vxq::ui

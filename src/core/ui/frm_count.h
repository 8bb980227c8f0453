// The progress window of the compaction: a caption and one progress bar.
#pragma once

#include <QWidget>

namespace vxq::ui {

class ProgressBar;

class frmCount : public QWidget {
  Q_OBJECT
 public:
  explicit frmCount(QWidget* parent = nullptr);

  ProgressBar* picCount;
};

}  // namespace vxq::ui

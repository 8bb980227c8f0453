// The notice window: one line of text, no buttons, shown while a long job runs.
#pragma once

#include <QWidget>

class QLabel;

namespace vxq::ui {

class frmInfo : public QWidget {
  Q_OBJECT
 public:
  explicit frmInfo(QWidget* parent = nullptr);
  void SetText(const QString& text);

  QLabel* lblInfo;
};

}  // namespace vxq::ui

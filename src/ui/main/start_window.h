// The window the program shows while its main window is being built: what the program is,
// the station and the settings file in use.
#pragma once

#include <QWidget>

namespace vxq::ui {

class StartWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StartWindow(QWidget* parent = nullptr);
};

// The caption of the main window: "VXQ-NEWS for Windows [ " + MyCall + " ］".
QString MainCaption();

}  // namespace vxq::ui

// The terminal window: the display of everything the line brings, the input line and the
// connect and disconnect buttons. It holds the line while it is the active window; on a
// network link (tcp:, agw:) from the moment it opens until the disconnect, a hang-up or the
// window's closing, since closing the socket would end the BBS connection each time the user
// clicks another window.
#pragma once

#include <QWidget>
#include <memory>

#include "autopilot/terminal.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;

namespace vxq::ui {

class frmTerminal : public QWidget {
  Q_OBJECT
 public:
  // A terminal on the station's device, or on the caller's (tests).
  explicit frmTerminal(QWidget* parent = nullptr, std::unique_ptr<Terminal> terminal = nullptr);
  ~frmTerminal() override;

  // Shows the window at its stored place and makes it the active one.
  void Open();
  Terminal& Session() { return *terminal_; }

  QPlainTextEdit* txtTerminal;
  QLineEdit* txtSend;
  QPushButton* Command1;  // 接続
  QPushButton* Command2;  // 回線断

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Hold();
  void LetGo();
  void Connect();
  void Disconnect();
  void Received();
  void Show(const std::string& appended, bool reset);
  // Follows the port: a notifier on its descriptor while it is open.
  void WatchPort();

  std::unique_ptr<Terminal> terminal_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool connecting_ = false;
};

}  // namespace vxq::ui

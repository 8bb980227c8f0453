// The engine's services in the desktop program: message boxes and questions as Qt dialogs,
// the panels, buttons, notice and progress bar of the windows, and waits that sleep in the
// Qt event loop.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "core/clock.h"
#include "core/ui_seam.h"

class QAbstractButton;
class QLabel;
class QMessageBox;

namespace vxq::ui {

class ProgressBar;
class frmInfo;

// QMessageBox wraps its text at a width of its own choosing, which cuts a Japanese sentence a
// little longer than that anywhere, even before its last two characters. Lines that fit two
// thirds of the screen are kept whole; longer ones still wrap.
void KeepLinesWhole(QMessageBox& box);

// Waits in a nested event loop until the descriptor is readable or the time-out passes;
// window events (the stop button, the timers) run meanwhile.
class QtPump final : public EventPump {
 public:
  static constexpr int kPendingEveryMs = 10;

  bool Wait(int fd, Millis timeout) override;
  void RunPending() override;

 private:
  QElapsedTimer sincePending_;
};

// The user-interface seam. The windows register what the engine writes to: the operation
// panel its labels and stop button, the main window its status panel and compose buttons,
// the splash or progress window its bar. Texts set before a label is registered are kept
// and shown when it is.
class QtUi : public QObject, public UserInterface {
  Q_OBJECT
 public:
  QtUi();
  ~QtUi() override;

  void MessageBox(const std::string& text, BoxIcon icon, const std::string& title) override;
  bool Ask(const std::string& text, BoxIcon icon, const std::string& title) override;
  bool AskDefaultNo(const std::string& text, BoxIcon icon, const std::string& title) override;
  void SetPanelText(Panel panel, const std::string& text) override;
  void SetStopEnabled(bool enabled) override;
  void SetComposeEnabled(bool enabled) override;
  void SetBusyPointer(bool busy) override;
  void Beep() override;
  void MonitorChanged() override { emit monitorChanged(); }
  void ShowNotice(const std::string& text) override;
  void HideNotice() override;
  void ProgressBegin() override;
  void ProgressStep(double fraction) override;
  void ProgressEnd() override;
  [[noreturn]] void EndProgram(int status) override;

  void RegisterPanel(Panel panel, QLabel* label);
  void RegisterStopButton(QAbstractButton* button);
  // Called with the enabled state of cmdBull, cmdMail, cmdFollowup and cmdReply.
  void SetComposeHook(std::function<void(bool)> hook) { compose_ = std::move(hook); }
  // The bar the next progress calls draw on; null for none.
  void SetProgressTarget(ProgressBar* bar);

  QString PanelText(Panel panel) const;
  // The notice window while it is shown, else null.
  frmInfo* Notice() const { return notice_.get(); }

 signals:
  // The engine's monitor text changed.
  void monitorChanged();
  // A communication run started (the stop button became enabled).
  void runStarted();

 private:
  std::map<Panel, QPointer<QLabel>> labels_;
  std::map<Panel, QString> texts_;
  QPointer<QAbstractButton> stop_;
  bool stopEnabled_ = false;
  std::function<void(bool)> compose_;
  QPointer<ProgressBar> progress_;
  int shownPercent_ = -1;
  std::unique_ptr<frmInfo> notice_;
};

}  // namespace vxq::ui

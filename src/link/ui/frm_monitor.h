// The communication monitor: the engine's monitor text (lines sent and received, time-out
// notes, error reports), which the engine keeps while the window is closed.
#pragma once

#include <QWidget>
#include <cstddef>

class QPlainTextEdit;

namespace vxq::ui {

class QtUi;

class frmMonitor : public QWidget {
  Q_OBJECT
 public:
  explicit frmMonitor(QWidget* parent = nullptr);

  // Shows the window at its stored place with the text so far.
  void Open();
  // Repaints from the engine's text when it changes.
  void AttachTo(QtUi& ui);
  // Brings txtMonitor up to the engine's text, appending only what is new when it can.
  void Refresh();

  QPlainTextEdit* txtMonitor;

 signals:
  void opened();  // the main window ticks mnuMonitor
  void closed();  // and unticks it

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Where the shown text stands in the engine's text: its bytes dropped from the front and
  // its length, when the two agreed last.
  std::size_t shownDropped_ = 0;
  std::size_t shownLength_ = 0;
  bool inSync_ = false;
};

}  // namespace vxq::ui

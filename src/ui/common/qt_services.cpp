/*
 * Carries the engine's waits, dialogs, panel texts and progress over to Qt. Waits and dialogs run
 * nested event loops, so window events are handled before those calls return, while notices and
 * progress paint through short event runs that leave user input out. Panel texts and the stop
 * state are remembered here, so widgets may register before or after the engine sets them.
 * Registered widgets are held by guarded pointers that turn null when the widget is destroyed, and
 * calls for a missing widget leave the screen alone.
 */
#include "ui/common/qt_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/ui/frm_info.h"
#include "ui/common/progress_bar.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

// Two things can end the loop: the notifier, which sets `ready`, and the timer, which leaves it
// false. A negative `fd` gets no notifier, so the call is a plain sleep that still handles events.
bool QtPump::Wait(int fd, Millis timeout) {
  QEventLoop loop;
  bool ready = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  std::unique_ptr<QSocketNotifier> notifier;
  if (fd >= 0) {
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, [&] {
      ready = true;
      loop.quit();
    });
  }
  // A negative time-out becomes 0, so the timer fires as soon as the loop runs instead of being
  // refused a start.
  timer.start(static_cast<int>(std::max<long long>(0, timeout.count())));
  loop.exec();
  return ready;
}

void QtPump::RunPending() {
  // Long loops call this for every item (every index line): running the events at most every
  // few milliseconds keeps the windows as responsive and the loop fast.
  if (sincePending_.isValid() && sincePending_.elapsed() < kPendingEveryMs) return;
  QCoreApplication::processEvents();
  // Restarted after the events have run, so the pause counts from their end and slow handlers
  // cannot use it up.
  sincePending_.start();
}

namespace {

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Exclamation:
      return QMessageBox::Warning;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::Question:
      return QMessageBox::Question;
    case BoxIcon::Stop:
      return QMessageBox::Critical;
    case BoxIcon::None:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void KeepLinesWhole(QMessageBox& box) {
  // This is the object name Qt gives the text label inside the box; if it is not found, the box
  // keeps Qt's own wrapping.
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  if (!label) return;
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : label->text().split('\n'))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  // On a screen 1920 pixels wide the limit is 1280: a widest line of 900 sets 900 plus one average
  // character, a line of 1500 sets 1280 and wraps.
  const int limit = screen ? screen->availableGeometry().width() * 2 / 3 : 800;
  label->setMinimumWidth(std::min(widest + metrics.averageCharWidth(), limit));
}

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

void QtUi::MessageBox(const std::string& text, BoxIcon icon, const std::string& title) {
  QMessageBox box(QtIcon(icon), ToQt(title), ToQt(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  KeepLinesWhole(box);
  box.exec();
}

namespace {

// Anything but Yes counts as no, closing the box included; `preset` decides just which button
// Enter presses at first.
bool AskWith(const std::string& text, BoxIcon icon, const std::string& title,
             QMessageBox::StandardButton preset) {
  QMessageBox box(QtIcon(icon), ToQt(title), ToQt(text), QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setDefaultButton(preset);
  KeepLinesWhole(box);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace

bool QtUi::Ask(const std::string& text, BoxIcon icon, const std::string& title) {
  return AskWith(text, icon, title, QMessageBox::Yes);
}

bool QtUi::AskDefaultNo(const std::string& text, BoxIcon icon, const std::string& title) {
  return AskWith(text, icon, title, QMessageBox::No);
}

void QtUi::Beep() { QApplication::beep(); }

// Qt stacks override cursors, so the release pops until none is left: two busy calls are undone by
// a single one with false.
void QtUi::SetBusyPointer(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtUi::SetPanelText(Panel panel, const std::string& text) {
  const QString t = ToQt(text);
  texts_[panel] = t;
  // A panel cuts a long text (a title, a failure); its tooltip holds all of it.
  if (auto it = labels_.find(panel); it != labels_.end() && it->second) {
    it->second->setText(t);
    it->second->setToolTip(t);
  }
}

QString QtUi::PanelText(Panel panel) const {
  auto it = texts_.find(panel);
  return it == texts_.end() ? QString() : it->second;
}

void QtUi::RegisterPanel(Panel panel, QLabel* label) {
  labels_[panel] = label;
  if (auto it = texts_.find(panel); it != texts_.end() && label) label->setText(it->second);
}

void QtUi::SetStopEnabled(bool enabled) {
  // Compared before the state is overwritten, so enabling twice in a row emits runStarted once.
  const bool starts = enabled && !stopEnabled_;
  stopEnabled_ = enabled;
  if (stop_) stop_->setEnabled(enabled);
  // Emitted last, so that slots find the button already enabled.
  if (starts) emit runStarted();
}

void QtUi::RegisterStopButton(QAbstractButton* button) {
  stop_ = button;
  // A button registered in the middle of a run takes on the current state at once.
  if (button) button->setEnabled(stopEnabled_);
}

void QtUi::SetComposeEnabled(bool enabled) {
  if (compose_) compose_(enabled);
}

void QtUi::ShowNotice(const std::string& text) {
  // One window serves successive notices until HideNotice destroys it; the next notice then builds
  // a new one.
  if (!notice_) notice_ = std::make_unique<frmInfo>();
  notice_->SetText(ToQt(text));
  notice_->show();
  notice_->raise();
  // The caller goes on working without running events; paint the notice now.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUi::HideNotice() { notice_.reset(); }

void QtUi::SetProgressTarget(ProgressBar* bar) { progress_ = bar; }

namespace {

// The long operations run no events of their own: paint the bar and its window whenever the
// share done moves by a whole percent, not on every line.
void PaintProgress(int& shownPercent, double fraction) {
  // Fractions outside 0 to 1 are clamped and the percent is cut down, not rounded: 0.125 and 0.129
  // both give 12, so the second paints nothing.
  const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
  if (percent == shownPercent) return;
  shownPercent = percent;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void QtUi::ProgressBegin() {
  if (!progress_) return;
  progress_->Begin();
  // No percent equals -1, so the empty bar is painted even when the last operation also stopped at
  // 0.
  shownPercent_ = -1;
  PaintProgress(shownPercent_, 0.0);
}

void QtUi::ProgressStep(double fraction) {
  if (!progress_) return;
  progress_->Step(fraction);
  PaintProgress(shownPercent_, progress_->Fraction());
}

void QtUi::ProgressEnd() {
  if (!progress_) return;
  progress_->End();
  PaintProgress(shownPercent_, 1.0);
}

// std::exit runs the exit handlers and static destructors but does not unwind the stack, so local
// objects of the callers are not destroyed.
void QtUi::EndProgram(int status) { std::exit(status); }

}  // namespace vxq::ui

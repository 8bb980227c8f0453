#include "ui/common/qt_services.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ui/common/qt_text.h"

namespace vxq::ui {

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
  timer.start(static_cast<int>(std::max<long long>(0, timeout.count())));
  loop.exec();
  return ready;
}

void QtPump::RunPending() { QCoreApplication::processEvents(); }

namespace {

QMessageBox::Icon ToQt(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Exclamation:
      return QMessageBox::Warning;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void QtUi::MessageBox(const std::string& text, BoxIcon icon, const std::string& title) {
  QMessageBox box(ToQt(icon), Q(title), Q(text), QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

bool QtUi::Ask(const std::string& text, BoxIcon icon, const std::string& title) {
  QMessageBox box(ToQt(icon), Q(title), Q(text), QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  return box.exec() == QMessageBox::Yes;
}

void QtUi::SetBusyPointer(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtUi::EndProgram(int status) { std::exit(status); }

}  // namespace vxq::ui

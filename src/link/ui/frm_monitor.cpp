#include "link/ui/frm_monitor.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/log.h"
#include "core/monitor.h"
#include "core/state.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_services.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

constexpr const char* kPosName = "Monitor";

// The engine's CR LF line ends as the text box's line breaks.
QString Display(const std::string& cp932) {
  QString t = ToQt(cp932);
  t.remove(QLatin1Char('\r'));
  return t;
}

}  // namespace

frmMonitor::frmMonitor(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmMonitor");
  setWindowTitle(ToQt(Bilingual("通信モニタ", "Monitor")));
  txtMonitor = new QPlainTextEdit(this);
  txtMonitor->setObjectName("txtMonitor");
  txtMonitor->setReadOnly(true);
  txtMonitor->setFont(FixedSysFont());
  txtMonitor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtMonitor->setUndoRedoEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(txtMonitor);
  // A line of a BBS list stays readable in the smallest window.
  setMinimumSize(txtMonitor->fontMetrics().horizontalAdvance(QString(40, 'M')), 120);
}

void frmMonitor::Open() {
  Trace("frmMonitor_Load");
  RestoreWinPos(this, kPosName);
  show();
  emit opened();
}

void frmMonitor::AttachTo(QtUi& ui) {
  connect(&ui, &QtUi::monitorChanged, this, &frmMonitor::Refresh);
}

void frmMonitor::Refresh() {
  // A closed window catches up when it is shown.
  if (!isVisible()) {
    inSync_ = false;
    return;
  }
  const MonitorText& m = Monitor();
  const std::string& text = m.Text();
  QScrollBar* bar = txtMonitor->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  if (inSync_ && m.DroppedFront() == shownDropped_ && text.size() >= shownLength_) {
    // The engine appends at character boundaries, so the new part converts on its own.
    if (text.size() > shownLength_) {
      QTextCursor c(txtMonitor->document());
      c.movePosition(QTextCursor::End);
      c.insertText(Display(text.substr(shownLength_)));
    }
  } else {
    txtMonitor->setPlainText(Display(text));
  }
  shownDropped_ = m.DroppedFront();
  shownLength_ = text.size();
  inSync_ = true;
  // The insertion point follows the end, as new lines come in.
  if (atEnd || !txtMonitor->hasFocus()) {
    txtMonitor->moveCursor(QTextCursor::End);
    bar->setValue(bar->maximum());
  }
}

void frmMonitor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

void frmMonitor::closeEvent(QCloseEvent* event) {
  Trace("frmMonitor_Unload");
  if (!isMinimized()) SaveWinPos(this, kPosName);
  emit closed();
  event->accept();
}

}  // namespace vxq::ui

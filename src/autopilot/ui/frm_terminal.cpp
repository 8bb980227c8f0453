#include "autopilot/ui/frm_terminal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "core/log.h"
#include "core/settings_record.h"
#include "core/sjis.h"
#include "core/state.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

constexpr const char* kPosName = "Terminal";

bool English() { return AppSettings().Language == 1; }

QString Caption(const char* japanese, const char* english) {
  return QString::fromUtf8(English() ? english : japanese);
}

// The engine's CR LF line ends as the text box's line breaks.
QString Display(const std::string& cp932) {
  QString text = ToQt(cp932);
  text.remove(QLatin1Char('\r'));
  return text;
}

}  // namespace

frmTerminal::frmTerminal(QWidget* parent, std::unique_ptr<Terminal> terminal)
    : QWidget(parent, Qt::Window),
      terminal_(terminal ? std::move(terminal) : std::make_unique<Terminal>()) {
  setObjectName("frmTerminal");
  setWindowTitle(Caption("ターミナル", "Terminal"));
  txtTerminal = new QPlainTextEdit(this);
  txtTerminal->setObjectName("txtTerminal");
  txtTerminal->setReadOnly(true);
  txtTerminal->setFont(FixedSysFont());
  txtTerminal->setUndoRedoEnabled(false);
  txtTerminal->setFocusPolicy(Qt::ClickFocus);  // selectable and copyable, typing goes below
  txtTerminal->installEventFilter(this);
  txtSend = new QLineEdit(this);
  txtSend->setObjectName("txtSend");
  txtSend->setFont(FixedSysFont());
  txtSend->installEventFilter(this);
  Command1 = new QPushButton(Caption("接続", "Connect"), this);
  Command1->setObjectName("Command1");
  Command2 = new QPushButton(Caption("回線断", "Disconnect"), this);
  Command2->setObjectName("Command2");
  connect(Command1, &QPushButton::clicked, this, &frmTerminal::Connect);
  connect(Command2, &QPushButton::clicked, this, &frmTerminal::Disconnect);

  auto* row = new QHBoxLayout;
  row->addWidget(txtSend, 1);
  row->addWidget(Command1);
  row->addWidget(Command2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(txtTerminal, 1);
  layout->addLayout(row);
  resize(640, 420);
  setMinimumSize(320, 200);
  setFocusProxy(txtSend);

  terminal_->onDisplay = [this](const std::string& appended, bool reset) { Show(appended, reset); };
  terminal_->PrintOwn(ToSjis("VXQ-Talk V4.5") + AppState().BuildText + "\r\n");
}

frmTerminal::~frmTerminal() {
  notifier_.reset();
  terminal_->onDisplay = nullptr;
}

void frmTerminal::Open() {
  Trace("frmTerminal_Load");
  if (!isVisible()) RestoreOrCentre(this, kPosName);
  show();
  raise();
  activateWindow();
  txtSend->setFocus();
}

void frmTerminal::Show(const std::string& appended, bool reset) {
  QScrollBar* bar = txtTerminal->verticalScrollBar();
  const bool following = bar->value() == bar->maximum();
  const int kept = bar->value();
  if (reset) {
    txtTerminal->setPlainText(Display(terminal_->Display()));
  } else if (!appended.empty()) {
    QTextCursor end(txtTerminal->document());
    end.movePosition(QTextCursor::End);
    end.insertText(Display(appended));
  }
  // The view follows new text unless the user has scrolled back to read.
  bar->setValue(following ? bar->maximum() : std::min(kept, bar->maximum()));
  // A password asked for is typed unseen, and shown masked once sent.
  txtSend->setEchoMode(terminal_->AwaitsPassword() ? QLineEdit::Password : QLineEdit::Normal);
}

void frmTerminal::WatchPort() {
  const int fd = terminal_->Fd();
  if (notifier_ && (fd < 0 || notifier_->socket() != fd)) notifier_.reset();
  if (fd >= 0 && !notifier_) {
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &frmTerminal::Received);
  }
  if (notifier_) notifier_->setEnabled(!connecting_);
}

void frmTerminal::Received() {
  if (connecting_) return;  // the connect sequence reads the line itself
  terminal_->Receive();
  WatchPort();
  // A piece at a time: the rest is shown after the events that wait meanwhile.
  if (terminal_->MoreWaiting()) QTimer::singleShot(0, this, &frmTerminal::Received);
}

void frmTerminal::Hold() {
  if (terminal_->IsOpen()) return;
  if (terminal_->Open() == Terminal::Hold::Busy) {
    // The user has been told; the window goes, as it cannot talk now.
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  WatchPort();
}

void frmTerminal::LetGo() {
  if (connecting_ || Terminal::KeepsConnection()) return;
  terminal_->Close();
  WatchPort();
}

void frmTerminal::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow())
    Hold();
  else
    LetGo();
}

void frmTerminal::Connect() {
  Trace("Command1_Click");
  connecting_ = true;
  WatchPort();
  Command1->setEnabled(false);
  // While the script waits, the disconnect button stops it.
  Command2->setText(Caption("中止", "Stop"));
  terminal_->TermConnect();
  connecting_ = false;
  Command1->setEnabled(true);
  Command2->setText(Caption("回線断", "Disconnect"));
  WatchPort();
  Received();  // what came while the sequence ended
  txtSend->setFocus();
}

void frmTerminal::Disconnect() {
  Trace("Command2_Click");
  if (connecting_) {
    terminal_->StopConnect();
    return;
  }
  terminal_->TermDisconnect();
  WatchPort();
  txtSend->setFocus();
}

bool frmTerminal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtTerminal && event->type() == QEvent::KeyPress) {
    // Typing in the output area goes to the input line; copying and moving stay here.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool copying =
        key->matches(QKeySequence::Copy) && txtTerminal->textCursor().hasSelection();
    const bool typed = !key->text().isEmpty() && !copying && !key->matches(QKeySequence::SelectAll);
    if (!typed) return QWidget::eventFilter(watched, event);
    txtSend->setFocus();
    QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                    key->count());
    QCoreApplication::sendEvent(txtSend, &again);
    return true;
  }
  if (watched != txtSend || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    Hold();
    terminal_->SendLine(FromQt(txtSend->text()));
    txtSend->clear();
    WatchPort();
    return true;
  }
  if (key->key() == Qt::Key_Backspace) return false;
  // Other control characters go out at once (Ctrl-C puts a TNC in command mode).
  const QString text = key->text();
  if (text.size() == 1 && text[0].unicode() < 32) {
    Hold();
    terminal_->SendControl(static_cast<char>(text[0].unicode()));
    WatchPort();
    return true;
  }
  return false;
}

void frmTerminal::closeEvent(QCloseEvent* event) {
  Trace("frmTerminal_Unload");
  if (connecting_) {
    event->ignore();  // the sequence ends at its next wait; the window stays until then
    return;
  }
  notifier_.reset();
  terminal_->Close();
  if (!isMinimized()) SaveWinPos(this, kPosName);
  event->accept();
}

}  // namespace vxq::ui

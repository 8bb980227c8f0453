/*
 * Builds a small window of two labels, program details above the settings path, with texts read
 * once at construction.
 */
#include "ui/main/start_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "config/settings.h"
#include "core/sjis.h"
#include "core/state.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

// The closing bracket is full-width: MyCall "JA1ABC" gives "VXQ-NEWS for Windows [ JA1ABC ］".
QString MainCaption() { return Q(Sj("VXQ-NEWS for Windows [ ") + S().MyCall + Sj(" ］")); }

StartWindow::StartWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("frmMain");
  setWindowTitle(MainCaption());
  auto* layout = new QVBoxLayout(this);
  auto* about =
      new QLabel(Q(Sj(kAboutVersion)) + " " + Q(G().BuildText) + "\n" +
                     (G().LanguageEnglish ? tr("Packet-radio BBS client")
                                          : QString::fromUtf8("パケット通信 BBS クライアント")),
                 this);
  about->setObjectName("lblAbout");
  // A file path is in the system's 8-bit encoding, hence fromLocal8Bit here.
  auto* settings = new QLabel(QString::fromLocal8Bit(G().SettingsPath.c_str()), this);
  settings->setObjectName("lblSettings");
  settings->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(about);
  layout->addWidget(settings);
  // Takes the spare height, so both labels stay at the top.
  layout->addStretch();
  resize(480, 160);
}

}  // namespace vxq::ui

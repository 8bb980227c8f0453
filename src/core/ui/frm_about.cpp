/*
 * Builds a modal box with the logo, the version and build text, and an OK button that closes it.
 * The texts are read when the box is constructed, so a later change of language or build text
 * shows only in a new box.
 */
#include "core/ui/frm_about.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/state.h"
#include "ui/common/product_logo.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAbout");
  setModal(true);
  setWindowTitle(ToQt(Bilingual("ＶＸＱ－ＮＥＷＳについて", "About VXQ-NEWS")));

  auto* logo = new ProductLogo(this);
  logo->setObjectName("picAbout");
  logo->setFixedSize(300, 100);
  lblVersion = new QLabel(ToQt(std::string(kAboutVersion) + "\r\n" + AppState().BuildText), this);
  lblVersion->setObjectName("lblVersion");
  lblVersion->setAlignment(Qt::AlignCenter);
  cmdAbout = new QPushButton("OK", this);
  cmdAbout->setObjectName("cmdAbout");
  // Enter presses the default button.
  cmdAbout->setDefault(true);
  connect(cmdAbout, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  // Equal stretches on both sides keep the button centred.
  buttons->addStretch();
  buttons->addWidget(cmdAbout);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(12);
  layout->addWidget(logo, 0, Qt::AlignHCenter);
  layout->addWidget(lblVersion);
  layout->addLayout(buttons);
  // Comes after the layout is filled, because sizeHint() depends on its contents; the width is at
  // least 340.
  setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
  CentreOnScreen(this);
}

}  // namespace vxq::ui

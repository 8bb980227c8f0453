/*
 * Creates the named widgets that small dialogs are built from, and handles their sizing and write
 * errors. Each widget is handed to the given parent, which deletes it, so callers use the returned
 * pointer without owning it.
 */
#include "ui/common/dialog_parts.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/services.h"
#include "core/state.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

QString UiText(const char* japanese, const char* english) {
  // Both captions must be UTF-8, unlike the engine's CP932 text.
  return QString::fromUtf8(AppState().LanguageEnglish == 1 && english ? english : japanese);
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Qt makes buttons in a dialog auto-default, and Enter would then press the focused one instead
  // of the default.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* NamedEdit(QWidget* parent, const char* name, const QString& text) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  return e;
}

QCheckBox* NamedCheck(QWidget* parent, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  return c;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QGroupBox* NamedFrame(QWidget* parent, const char* name, const QString& caption) {
  auto* f = new QGroupBox(caption, parent);
  f->setObjectName(name);
  return f;
}

QBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel, QWidget* left) {
  // The row has no parent yet: the caller must put it into a layout, which then owns it.
  auto* row = new QHBoxLayout;
  if (left) row->addWidget(left);
  row->addStretch();
  ok->setDefault(true);
  row->addWidget(ok);
  if (cancel) row->addWidget(cancel);
  return row;
}

void FitAndCentre(QDialog* dialog, int minimumWidth) {
  dialog->adjustSize();
  // Only the width can grow: contents of 180 by 90 with a minimum of 300 become 300 by 90.
  // Centring comes last, once the size is final.
  dialog->resize(dialog->size().expandedTo(QSize(minimumWidth, 0)));
  CentreOnScreen(dialog);
}

bool Written(const WriteResult& result) {
  if (!result) Ui().MessageBox(result.Message(), BoxIcon::Exclamation, kBoxTitle);
  return static_cast<bool>(result);
}

}  // namespace vxq::ui

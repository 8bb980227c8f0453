/*
 * Offers four quote marks for a reply as radio buttons and leaves the chosen one in the shared
 * state's QuoteMark. Only OK writes it; Cancel leaves the former mark in place.
 */
#include "compose/ui/frm_re_mark.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmReMark::frmReMark(const QuoteChoices& choices, QWidget* parent) : QDialog(parent) {
  setObjectName("frmReMark");
  setWindowTitle(UiText("引用符の指定", "Quote Mark"));
  auto* column = new QVBoxLayout(this);
  for (int i = 0; i < 4; ++i) {
    optReMark[i] = new QRadioButton(ToQt(choices[static_cast<size_t>(i)]), this);
    optReMark[i]->setObjectName(QStringLiteral("optReMark%1").arg(i));
    column->addWidget(optReMark[i]);
  }
  // One button is checked from the start, so the loop in Ok finds a choice even if the user
  // touches nothing.
  optReMark[0]->setChecked(true);
  cmdOK = NamedButton(this, "cmdOK", QStringLiteral("OK"));
  // Cancel (and Escape) writes no reply.
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  column->addLayout(ButtonRow(cmdOK, cmdCancel));
  connect(cmdOK, &QPushButton::clicked, this, &frmReMark::Ok);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(260);  // the caption shows whole
  adjustSize();
  CentreOnScreen(this);
}

// The button's own text is the mark: a second choice labelled "ABC>" stores "ABC>". Index 3 stores
// an empty string, whatever its label says.
void frmReMark::Ok() {
  for (int i = 0; i < 4; ++i) {
    if (!optReMark[i]->isChecked()) continue;
    AppState().QuoteMark = i < 3 ? FromQt(optReMark[i]->text()) : std::string();
    break;
  }
  accept();
}

}  // namespace vxq::ui

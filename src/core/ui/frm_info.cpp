/*
 * Builds a fixed-size notice with one centred label, which a caller fills and refills through
 * SetText while its job runs.
 */
#include "core/ui/frm_info.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/state.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmInfo::frmInfo(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint) {
  setObjectName("frmInfo");
  setWindowTitle(ToQt(kBoxTitle));
  lblInfo = new QLabel(this);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setAlignment(Qt::AlignCenter);
  QFont f = lblInfo->font();
  f.setPointSize(f.pointSize() + 2);
  lblInfo->setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 18, 24, 18);
  layout->addWidget(lblInfo);
  // The size is fixed first, so that the centring below works with the final 320 by 90.
  setFixedSize(320, 90);
  CentreOnScreen(this);
}

void frmInfo::SetText(const QString& text) { lblInfo->setText(text); }

}  // namespace vxq::ui

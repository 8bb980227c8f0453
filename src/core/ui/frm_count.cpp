/*
 * Builds a small fixed-size window around a progress bar, reached through picCount by the code
 * that advances it.
 */
#include "core/ui/frm_count.h"

#include <QFrame>
#include <QVBoxLayout>

#include "core/state.h"
#include "ui/common/progress_bar.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

// Qt::Dialog keeps this a separate window even with a parent; the explicit title hint replaces the
// default ones, so no close button is requested.
frmCount::frmCount(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint) {
  setObjectName("frmCount");
  setWindowTitle(ToQt(Bilingual("VXQ-NEWS メッセージデータ書き込み中", "Writing Message data")));
  picCount = new ProgressBar(this);
  picCount->setObjectName("picCount");
  picCount->setFixedHeight(22);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(BoxedBar(picCount, this));
  setFixedSize(400, 60);
  CentreOnScreen(this);
}

}  // namespace vxq::ui

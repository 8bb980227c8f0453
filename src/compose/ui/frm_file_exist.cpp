/*
 * Asks what to do when a file to save already exists. Each of the three buttons stores its value
 * in `choice` and then closes the dialog, so the caller reads the answer there after exec().
 */
#include "compose/ui/frm_file_exist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/state.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

frmFileExist::frmFileExist(QWidget* parent) : QDialog(parent) {
  setObjectName("frmFileExist");
  setWindowTitle(ToQt(kBoxTitle));
  auto text = [](const char* japanese, const char* english) {
    return ToQt(Bilingual(japanese, english));
  };
  lblText = new QLabel(text("指定したファイルは存在します", "File Exist."), this);
  lblText->setObjectName("lblText");
  auto button = [this](const char* name, const QString& caption, FileExistChoice value) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Cancel accepts as well, so the result of exec() does not tell it from the others. Closing by
    // the title bar or Escape rejects the dialog and leaves `choice` as it was.
    connect(b, &QPushButton::clicked, this, [this, value] {
      choice = value;
      accept();
    });
    return b;
  };
  cmdOver = button("cmdOver", text("上書き", "Over Write"), FileExistChoice::Overwrite);
  cmdAdd = button("cmdAdd", text("追加", "Add"), FileExistChoice::Add);
  cmdCancel = button("cmdCancel", text("ｷｬﾝｾﾙ", "Cancel"), FileExistChoice::Cancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lblText);
  auto* row = new QHBoxLayout;
  row->addWidget(cmdOver);
  row->addWidget(cmdAdd);
  row->addWidget(cmdCancel);
  column->addLayout(row);
  adjustSize();
  CentreOnScreen(this);
}

}  // namespace vxq::ui

/*
 * Takes a directory path from the user and stores it as the UserDir setting. The work is in the OK
 * handler: it writes the path, tells the user to restart and closes the dialog. Cancel closes it
 * with the setting untouched.
 */
#include "config/ui/frm_user_dir.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/setting_values.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

frmUserDir::frmUserDir(QWidget* parent) : QDialog(parent) {
  setObjectName("frmUserDir");
  setModal(true);
  setWindowTitle(UiText("ユーザー設定ファイルディレクトリの設定", "User File Directory"));
  txtUserDir = NamedEdit(this, "txtUserDir");
  cmdOK = NamedButton(this, "cmdOK", "OK");
  cmdCancel = NamedButton(this, "cmdCancel", UiText("ｷｬﾝｾﾙ", "Cancel"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(UiText("ディレクトリ", "Directory"), this), 0, 0);
  grid->addWidget(txtUserDir, 0, 1);
  // Row 1, column 1 puts the hint right under the edit box. The handler below only stores the path
  // and does not create the directory, hence the request.
  grid->addWidget(
      new QLabel(UiText("ディレクトリは予め作成しておいて下さい。", "Make the directory first."),
                 this),
      1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow(cmdOK, cmdCancel));
  // The order matters: a failed write returns first, so the restart notice appears only for a
  // stored path and the dialog stays open.
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // A path keeps its letter case: the file system tells the cases apart.
    if (!Written(WriteSetting(Key::UserDir, FromQt(txtUserDir->text())))) return;
    Ui().MessageBox(Bilingual("この設定を有効にするにはＶＸＱ－ＮＥＷＳを再起動して下さい。",
                              "Start VXQ-NEWS again for this setting to take effect."),
                    BoxIcon::Information, kBoxTitle);
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitAndCentre(this, 460);
}

}  // namespace vxq::ui

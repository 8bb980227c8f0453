/*
 * One dialog sets the path of an outside program, either the HTML editor or the web browser. The
 * kind given to the constructor picks the texts, the settings key and the setting in memory, so
 * the rest of the code is the same for both. Browse only fills the path box; nothing is stored
 * until Ok writes it. Both buttons that end the dialog also return to ProgramDir, because the file
 * dialog may have moved the current folder.
 */
#include "compose/ui/frm_program_set.h"

#include <unistd.h>

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/setting_values.h"
#include "config/settings.h"
#include "core/log.h"
#include "core/state.h"
#include "ui/common/dialog_parts.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_place.h"

namespace vxq::ui {

namespace {

struct KindTexts {
  // Object names of the dialog and, in `box`, of its path field; they are not shown to the user.
  const char* window;
  const char* caption;
  const char* label;
  const char* box;
  Key key;
  const char* dialogTitle;
  const char* captionEn;
  const char* labelEn;
};

// The tables are static, so the returned reference stays valid after the call.
const KindTexts& Texts(ProgramKind kind) {
  static const KindTexts html{"frmHTMLEditorSet", "ＨＴＭＬエディタ設定", "ＨＴＭＬエディタ",
                              "txtHTMLEditor",    Key::HTMLEditor,        "ＨＴＭＬエディタの設定",
                              "HTML Editor",      "HTML editor"};
  static const KindTexts web{"frmWEBBrowserSet", "ＷＥＢブラウザ設定", "ＷＥＢブラウザ",
                             "txtWEBBrowser",    Key::WEBBrowser,      "ＷＥＢブラウザの設定",
                             "Web Browser",      "Web browser"};
  return kind == ProgramKind::HtmlEditor ? html : web;
}

// Returns a reference because Ok assigns through it. The choice must match the key in Texts, or
// the stored and the live value would belong to different programs.
std::string& Setting(ProgramKind kind) {
  return kind == ProgramKind::HtmlEditor ? AppSettings().HTMLEditor : AppSettings().WEBBrowser;
}

// With an empty ProgramDir the folder stays as it is; a failed change is only logged and the
// dialog still closes.
void BackToProgramDir() {
  if (!AppState().ProgramDir.empty() && ::chdir(AppState().ProgramDir.c_str()) != 0)
    LogLine("Option>chdir " + AppState().ProgramDir);
}

}  // namespace

frmProgramSet::frmProgramSet(ProgramKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
  const KindTexts& t = Texts(kind);
  setObjectName(t.window);
  setWindowTitle(UiText(t.caption, t.captionEn));
  lblPath = new QLabel(UiText(t.label, t.labelEn), this);
  txtPath = new QLineEdit(ToQt(Setting(kind)), this);
  txtPath->setObjectName(t.box);
  txtPath->setMinimumWidth(320);
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName("Command1");
  Command1->setDefault(true);
  Command2 = new QPushButton(UiText("ｷｬﾝｾﾙ", "Cancel"), this);
  Command2->setObjectName("Command2");
  Command3 = new QPushButton(UiText("参照...", "Browse..."), this);
  Command3->setObjectName("Command3");
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblPath, 0, 0);
  grid->addWidget(txtPath, 0, 1, 1, 2);
  grid->addWidget(Command3, 0, 3);
  grid->addWidget(Command1, 1, 2);
  grid->addWidget(Command2, 1, 3);
  connect(Command1, &QPushButton::clicked, this, &frmProgramSet::Ok);
  connect(Command2, &QPushButton::clicked, this, [this] {
    BackToProgramDir();
    reject();
  });
  connect(Command3, &QPushButton::clicked, this, &frmProgramSet::Browse);
  // Held in a member so that a caller can replace the real dialog; Browse leaves the box unchanged
  // on nullopt.
  chooseFile = [this](const QString& title) -> std::optional<QString> {
    const QString file = QFileDialog::getOpenFileName(this, title);
    if (file.isEmpty()) return std::nullopt;
    return file;
  };
  adjustSize();
  CentreOnScreen(this);
}

void frmProgramSet::Browse() {
  // Programs on this host have no ".EXE": the dialog shows every file.
  if (const auto file = chooseFile(QString::fromUtf8(Texts(kind_).dialogTitle)))
    txtPath->setText(*file);
}

void frmProgramSet::Ok() {
  // A path keeps its letter case here: upper case would break it.
  const std::string value = FromQt(txtPath->text());
  // Storing comes first: if it fails, the dialog stays open with the typed path and the setting in
  // memory keeps its old value.
  if (!Written(WriteSetting(Texts(kind_).key, value))) return;
  Setting(kind_) = value;
  BackToProgramDir();
  accept();
}

}  // namespace vxq::ui

// The toolbar strip: the command buttons, each sharing the command of a menu entry.
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/main/frm_main.h"

namespace vxq::ui {

void frmMain::BuildToolBar() {
  picToolBox = new QFrame(this);
  picToolBox->setObjectName("picToolBox");
  static_cast<QFrame*>(picToolBox)->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* row = new QHBoxLayout(picToolBox);
  row->setContentsMargins(4, 3, 4, 3);
  row->setSpacing(3);
  QPushButton** members[] = {&cmdAuto,     &cmdFWD,  &cmdRead, &cmdDelete,  &cmdReply,
                             &cmdFollowup, &cmdMail, &cmdBull, &cmdTerminal};
  int i = 0;
  for (const ButtonText& b : ToolBarButtons()) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), picToolBox);
    button->setObjectName(b.name);
    button->setMinimumHeight(30);
    button->setFocusPolicy(Qt::TabFocus);
    // The terminal button stands apart from the message commands.
    if (std::string_view(b.name) == "cmdTerminal") row->addSpacing(12);
    row->addWidget(button);
    *members[i++] = button;
    Command& c = commands_.at(b.command);
    c.button = button;
    connect(button, &QPushButton::clicked, this,
            [this, name = std::string(b.command)] { Run(name); });
  }
  row->addStretch();
}

}  // namespace vxq::ui

// The menus of the main window, built from the caption table.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/state.h"
#include "store/list_builder.h"
#include "ui/common/qt_text.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

// Builds menus and entries in one pass over the table. A parent must stand before its children
// there: `at` throws for a menu that has not been made yet.
void frmMain::BuildMenus() {
  for (const MenuText& t : MenuTexts()) {
    QMenu* parentMenu = t.parent ? menus_.at(t.parent) : nullptr;
    // A menu title is a name that another entry names as its parent.
    bool isMenu = false;
    for (const MenuText& u : MenuTexts())
      if (u.parent && std::string_view(u.parent) == t.name) isMenu = true;
    if (parentMenu && t.separatorBefore) parentMenu->addSeparator();
    if (isMenu) {
      auto* m = parentMenu ? parentMenu->addMenu(Caption(t)) : menuBar()->addMenu(Caption(t));
      m->setObjectName(t.name);
      m->menuAction()->setObjectName(t.name);
      // Qt menus do not show the tooltips of their actions unless told to.
      m->setToolTipsVisible(true);
      menus_[t.name] = m;
      continue;
    }
    auto* a = new QAction(Caption(t), this);
    a->setObjectName(t.name);
    if (parentMenu)
      parentMenu->addAction(a);
    else
      menuBar()->addAction(a);  // "読む(&R)" stands in the menu bar itself
    // The toolbar looks its commands up with `at`, so the entries made here must exist before the
    // buttons are built.
    Command& c = commands_[t.name];
    c.action = a;
    c.owner = t.owner;
    // The name is copied into the handler, which passes it to Run at each click.
    connect(a, &QAction::triggered, this, [this, name = std::string(t.name)] { Run(name); });
  }
  Action("mnuMonitor")->setCheckable(true);
}

// Changes the texts in place, so actions keep their state and connections. The menus, the filter
// bar and the column header must already exist.
void frmMain::ApplyLanguage() {
  for (const MenuText& t : MenuTexts()) {
    if (QMenu* m = Menu(t.name))
      m->setTitle(Caption(t));
    else if (QAction* a = Action(t.name))
      a->setText(Caption(t));
  }
  const bool english = AppState().LanguageEnglish == 1;
  Label1->setText(english ? "Content of List" : QString::fromUtf8("リスト表示内容"));
  cmdScan->setText(english ? "Search" : QString::fromUtf8("最新リスト"));
  Label3->setText(ToQt(ListHeader()));
}

// Uses find rather than `[]`, so asking for an unknown name gives null and adds no empty command.
QAction* frmMain::Action(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : it->second.action;
}

QMenu* frmMain::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

}  // namespace vxq::ui

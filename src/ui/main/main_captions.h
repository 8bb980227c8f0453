// The texts of the main window: menu entries in both languages, the toolbar buttons, and what
// each entry waits for while the window it opens is not part of the program yet.
#pragma once

#include <QString>
#include <span>

namespace vxq::ui {

// The part of the program a command hands over to; its entries stay disabled, with a tooltip
// naming it, until that part is installed.
enum class Owner { Here, Viewer, Editor, Terminal, Settings, Help, None };

struct MenuText {
  const char* name;  // objectName of the QMenu or QAction
  const char* japanese;
  const char* english;  // null: the Japanese caption stays
  const char* parent;   // the menu it stands in; null for the menu bar
  Owner owner;
  bool separatorBefore = false;
};

struct ButtonText {
  const char* name;
  const char* caption;  // the same in both languages
  const char* command;  // the menu entry it shares its command with
};

// In menu order; a menu title comes before its entries.
std::span<const MenuText> MenuTexts();
std::span<const ButtonText> ToolBarButtons();

// The caption for the current language.
QString Caption(const MenuText& text);
// The tooltip of an entry whose part is missing (empty for Owner::Here).
QString PendingTip(Owner owner);

}  // namespace vxq::ui

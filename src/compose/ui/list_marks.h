// Delete marks and revival on the selected lines of the main list: the entries change in the
// message table and their lines are rewritten in place.
#pragma once

class QListWidget;

namespace vxq::ui {

void MarkListSelection(QListWidget* list, bool deleted);

}  // namespace vxq::ui

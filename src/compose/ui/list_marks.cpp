/*
 * Walks the list once and, for each selected line, finds the table entry by the number in the
 * line's first five characters, marks or revives it, and writes the line anew from the entry.
 */
#include "compose/ui/list_marks.h"

#include <QListWidget>

#include "core/indicators.h"
#include "core/log.h"
#include "core/state.h"
#include "store/age_delete.h"
#include "store/list_builder.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

void MarkListSelection(QListWidget* list, bool deleted) {
  Trace(deleted ? "DeleteMark" : "ReviveMark");
  MouseWait();
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    if (!item->isSelected()) continue;
    const int e = EntryLookup(NumberValue(item->text().left(5).toStdString()));
    // A line whose number has no entry stays as it is.
    if (e < 0) continue;
    MessageEntry& entry = Table()[e];
    if (deleted)
      MarkDeleted(entry);
    else
      Revive(entry);
    item->setText(ToQt(ListLine(entry)));
  }
  AppState().StoreChanged = true;
  MouseNormal();
}

}  // namespace vxq::ui

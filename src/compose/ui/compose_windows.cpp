/*
 * Connects the message list of the main window with the viewer and the editor. A command takes the
 * number of the selected row, runs the compose flow for it and opens the editor with the draft the
 * flow returns. The viewer is made on first use and then kept, whereas an editor lives until it
 * closes. One editor at most is open, because the flows and Send share the compose state in
 * AppState; each compose command therefore looks for an open editor before it starts a flow.
 */
#include "compose/ui/compose_windows.h"

#include <QListWidget>

#include "compose/ui/frm_edit.h"
#include "compose/ui/frm_program_set.h"
#include "compose/ui/frm_text_view.h"
#include "compose/ui/list_marks.h"
#include "config/settings.h"
#include "compose/ui/frm_re_mark.h"
#include "core/indicators.h"
#include "core/log.h"
#include "core/services.h"
#include "core/state.h"
#include "store/list_builder.h"
#include "store/message_table.h"
#include "store/store_text.h"
#include "ui/common/help_page.h"
#include "ui/common/qt_text.h"

namespace vxq::ui {

ComposeWindows::ComposeWindows(QListWidget* list, QWidget* parent)
    : QObject(parent), list_(list), parent_(parent) {
  chooseQuoteMark = [this](const QuoteChoices& choices) {
    frmReMark dialog(choices, parent_);
    return dialog.exec() == QDialog::Accepted;
  };
}

ComposeWindows::~ComposeWindows() {
  // The editor has no parent widget that would delete it. The QPointer is null once a closed
  // editor has deleted itself, so it is not deleted twice.
  if (editor_) delete editor_.data();
}

frmTextView* ComposeWindows::Viewer() {
  if (!viewer_) {
    viewer_ = std::make_unique<frmTextView>(list_);
    viewer_->setAttribute(Qt::WA_QuitOnClose, false);
    viewer_->replyBulletin = [this] { FollowUp(); };
    viewer_->replyMail = [this] { MailReply(); };
    viewer_->markSelected = [this] { MarkListSelection(list_, true); };
  }
  return viewer_.get();
}

frmEdit* ComposeWindows::Editor() const { return editor_.data(); }

long ComposeWindows::SelectedNumber() const {
  // The current row can be unselected, for instance after a Ctrl click on it. The first selected
  // row counts then, and 0 says that nothing is selected.
  QListWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    item = chosen.isEmpty() ? nullptr : chosen.first();
  }
  // The row's first five characters are read as the message number, so the format of ListLine and
  // this cut must agree.
  return item ? NumberValue(FromQt(item->text().left(5))) : 0;
}

void ComposeWindows::Read() {
  Trace("mnuRead_Click");
  const long number = SelectedNumber();
  if (number == 0) return;
  frmTextView* v = Viewer();
  v->ShowMessage(number);
  v->raise();
  v->activateWindow();
  v->Refresh();
}

void ComposeWindows::OpenSelected() {
  const long number = SelectedNumber();
  if (number == 0) return;
  if (!IsOwnUnsent(number)) {
    Read();
    return;
  }
  // The hold mark is set before the editor opens, so the message stays on hold even if the user
  // then aborts the re-edit.
  PutOnHold(number);
  if (QListWidgetItem* item = list_->currentItem(); item && EntryLookup(number) >= 0)
    item->setText(ToQt(ListLine(Table()[EntryLookup(number)])));
  ReEdit();
}

void ComposeWindows::ShowViewer() {
  frmTextView* v = Viewer();
  v->show();
  v->raise();
  v->activateWindow();
}

bool ComposeWindows::EditorOpen() const { return editor_ && editor_->isVisible(); }

void ComposeWindows::ShowEditor() {
  if (EditorOpen()) {
    editor_->raise();
    editor_->activateWindow();
    return;
  }
  OpenEditor(std::nullopt);
}

void ComposeWindows::OpenEditor(const std::optional<EditorDraft>& draft) {
  if (EditorOpen()) {
    editor_->raise();
    editor_->activateWindow();
    return;
  }
  // A closed editor may still wait for its deferred deletion. It goes now, before the pointer is
  // given to the new one.
  if (editor_) delete editor_.data();
  editor_ = new frmEdit;
  editor_->setAttribute(Qt::WA_DeleteOnClose);
  editor_->stored = [this] {
    if (rebuildList) rebuildList();
  };
  editor_->help = [] { OpenHelpPage(); };
  editor_->Open(draft ? &*draft : nullptr);
}

void ComposeWindows::NewBulletin() {
  // This test must precede the flow: starting one empties SEND.TXT and resets the compose type and
  // the re-edit flag, which the open editor still needs for its Send. The call only brings that
  // editor to the front.
  if (EditorOpen()) return OpenEditor(std::nullopt);
  // The flows for new messages leave the compose buttons alone, unlike the reply and re-edit
  // flows, so they are switched off here. Closing the editor switches them on again.
  ToolBarDisable();
  OpenEditor(vxq::NewBulletin());
}

void ComposeWindows::NewMail() {
  if (EditorOpen()) return OpenEditor(std::nullopt);
  ToolBarDisable();
  OpenEditor(vxq::NewMail());
}

void ComposeWindows::FollowUp() {
  if (EditorOpen()) return OpenEditor(std::nullopt);
  if (const auto d = vxq::FollowUp(SelectedNumber(), chooseQuoteMark)) OpenEditor(d);
}

void ComposeWindows::MailReply() {
  if (EditorOpen()) return OpenEditor(std::nullopt);
  if (const auto d = vxq::MailReply(SelectedNumber(), chooseQuoteMark)) OpenEditor(d);
}

void ComposeWindows::ReEdit() {
  if (EditorOpen()) return OpenEditor(std::nullopt);
  // Re-editing stores a new message and deletes the old one: never someone else's.
  const int index = EntryLookup(SelectedNumber());
  // The flow itself does not look at the sender, so the check has to be here. A number without an
  // entry passes and ends in the flow, which returns no draft.
  if (index >= 0 && Table()[index].From != AppSettings().MyCall) {
    Ui().MessageBox(Bilingual("再編集できるのは自分のメッセージだけです。",
                              "Only your own messages can be re-edited."),
                    BoxIcon::Exclamation, kBoxTitle);
    return;
  }
  if (const auto d = vxq::ReEdit(SelectedNumber())) OpenEditor(d);
}

void ComposeWindows::HtmlEditorSettings() {
  frmProgramSet dialog(ProgramKind::HtmlEditor, parent_);
  dialog.exec();
}

void ComposeWindows::WebBrowserSettings() {
  frmProgramSet dialog(ProgramKind::WebBrowser, parent_);
  dialog.exec();
}

QList<QWidget*> ComposeWindows::Windows() const {
  QList<QWidget*> out;
  if (viewer_) out << viewer_.get();
  if (editor_) out << editor_.data();
  return out;
}

bool ComposeWindows::CloseAll() {
  // close() answers false when the user keeps the text. The editor is asked first, so that the
  // viewer is still open when the program goes on.
  if (editor_ && editor_->isVisible() && !editor_->close()) return false;
  if (viewer_) viewer_->close();
  return true;
}

}  // namespace vxq::ui

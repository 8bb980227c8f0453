// Preparing the editor: new bulletins and mail, follow-ups on the board, replies by mail and
// the re-editing of an own message not yet sent. The windows and `vxq` share these flows.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vxq {

// What a flow puts into the editor. Texts are engine bytes (CP932).
struct EditorDraft {
  std::string caption;
  std::vector<std::string> toList;     // the To box's choices
  std::vector<std::string> atBbsList;  // the @BBS box's choices
  bool mail = false;                   // the @BBS box and its label are hidden
  std::string to;
  std::string atBbs;
  std::string title;
  std::string text;
};

// The four choices of the quote mark dialog: ">", From & ">", the From field's suffix & ">",
// and "引用符なし" (no mark).
using QuoteChoices = std::array<std::string, 4>;
QuoteChoices QuoteMarkChoices(const std::string& from);
// Asks for the quote mark with the choices and sets `QuoteMark`; left as ">" when not asked.
// False when the user cancelled: the reply is not written.
using QuoteMarkChooser = std::function<bool(const QuoteChoices&)>;

EditorDraft NewBulletin();
EditorDraft NewMail();
// The follow-up on the board and the reply by mail to message `number`; nothing when the
// number has no entry. A message file that cannot be read gives an empty quote.
std::optional<EditorDraft> FollowUp(long number, const QuoteMarkChooser& chooseMark);
std::optional<EditorDraft> MailReply(long number, const QuoteMarkChooser& chooseMark);
// Re-editing an own message; sets the re-edit flag and remembers the number.
std::optional<EditorDraft> ReEdit(long number);

// An own message not yet sent or forwarded: opening it re-edits it instead of reading it.
bool IsOwnUnsent(long number);
// Puts an entry on hold for re-editing: "B$H" for a bulletin, "P H" otherwise.
void PutOnHold(long number);

}  // namespace vxq

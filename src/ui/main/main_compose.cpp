// The main window's commands that the viewer and the editor carry out.
#include "compose/ui/compose_windows.h"
#include "ui/common/help_page.h"
#include "ui/main/frm_main.h"

namespace vxq::ui {

// The commands keep the bare pointer, so the object must live as long as they can be run. Setting
// them also enables entries that showed a pending tip until now.
void frmMain::SetComposeWindows(ComposeWindows* compose) {
  compose_ = compose;
  // Lets the viewer and the editor refresh the list; ListBuild then selects the first line.
  compose->rebuildList = [this] { ListBuild("!K"); };
  SetCommand("mnuRead", [compose] { compose->Read(); });
  SetCommand("lstMenu_DblClick", [compose] { compose->OpenSelected(); });
  SetCommand("mnuTextOn", [compose] { compose->ShowViewer(); });
  SetCommand("mnuEditOn", [compose] { compose->ShowEditor(); });
  SetCommand("mnuBulletin", [compose] { compose->NewBulletin(); });
  SetCommand("mnuMail", [compose] { compose->NewMail(); });
  SetCommand("mnuReplyBulletin", [compose] { compose->FollowUp(); });
  SetCommand("mnuReplyMail", [compose] { compose->MailReply(); });
  SetCommand("mnuReWrite", [compose] { compose->ReEdit(); });
  SetCommand("mnuHTMLEditor", [compose] { compose->HtmlEditorSettings(); });
  SetCommand("mnuWEBBrowser", [compose] { compose->WebBrowserSettings(); });
  // Help needs no compose window, so nothing is captured.
  SetCommand("mnuHelp", [] { OpenHelpPage(); });
}

}  // namespace vxq::ui

/*
 * Looks up the manual's first page for the current language and passes it to the web browser, or
 * shows a message when the lookup returns an empty path.
 */
#include "ui/common/help_page.h"

#include "core/manual.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "ui/common/external_program.h"

namespace vxq::ui {

void OpenHelpPage() {
  const std::string page = ManualIndexPath(AppState().LanguageEnglish == 1);
  if (page.empty()) {
    Ui().MessageBox(
        Bilingual("ヘルプ（マニュアル）が見つかりません。", "The manual is not installed."),
        BoxIcon::Exclamation, kBoxTitle);
    return;
  }
  OpenInWebBrowser(page);
}

}  // namespace vxq::ui

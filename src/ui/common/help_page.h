// The help contents: the HTML manual's first page in the interface's language, opened in the
// web browser of the settings.
#pragma once

namespace vxq::ui {

void OpenHelpPage();

}  // namespace vxq::ui

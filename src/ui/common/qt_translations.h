// Qt's own texts (standard buttons, the font and file dialogs) in the interface's language.
#pragma once

#include <QTranslator>
#include <memory>

namespace vxq::ui {

// Loads Qt's Japanese translations (Debian's Qt 6 translations package) and installs them on
// the application when the interface is Japanese. Null when the interface is English or the
// translations are not installed: Qt's texts then stay English.
std::unique_ptr<QTranslator> InstallQtTranslations(bool japanese);

}  // namespace vxq::ui

/*
 * Returns the installed translator to the caller, who must keep it alive while the Japanese texts
 * are wanted: destroying a QTranslator removes it from the application.
 */
#include "ui/common/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vxq::ui {

std::unique_ptr<QTranslator> InstallQtTranslations(bool japanese) {
  if (!japanese) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace vxq::ui

#include "app/QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace quenor {

std::unique_ptr<QTranslator> installQtJapanese() {
    auto translator = std::make_unique<QTranslator>();
    // The screens speak Japanese whatever the desktop's language is.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace quenor

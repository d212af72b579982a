/*
 * Turns the program's language offset into a language code and loads the matching Qt translation
 * file. The translator in use is held inside install, which drops the previous one before trying
 * the new file.
 */
#include "platform/ui/QtTranslations.h"

#include "core/modLingua.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace QtTranslations {

QString languageCode(int offsetLingua) {
    switch (modLingua::OffsetEffettivo(offsetLingua)) {
    case modLingua::OffsetInglese:
        return QStringLiteral("en");
    case modLingua::OffsetFrancese:
        return QStringLiteral("fr");
    case modLingua::OffsetSpagnolo:
        return QStringLiteral("es");
    case modLingua::OffsetCeco:
        return QStringLiteral("cs");
    default:
        return QStringLiteral("it");
    }
}

bool install(int offsetLingua) {
    // One translator for the program's life: the one installed last is replaced, never stacked.
    static std::unique_ptr<QTranslator> installed;
    // Taken out before the load, so a missing file doesn't leave the previous language in force.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + languageCode(offsetLingua),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // The move hands over ownership but not the address, so the pointer given to Qt stays valid.
    installed = std::move(translator);
    return true;
}

} // namespace QtTranslations

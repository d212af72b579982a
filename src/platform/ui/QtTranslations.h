#pragma once

#include <QString>

// Qt's own texts (the buttons and labels of the standard dialogs: "Save", "Cancel", "Look in") in the
// program's language, from the translations Qt installs (qtbase_<language>.qm in Qt's translations
// folder).
namespace QtTranslations {

// The language code of a language offset of the string table: "it", "en", "fr", "es" or "cs"; an
// unknown offset counts as Italian, as it does for the string table.
QString languageCode(int offsetLingua);

// Installs Qt's translations for the language in place of the ones installed before (none for a
// language whose file is missing: Qt then speaks English). Call at start and on every change of the
// program's language. Gives whether the translations were found.
bool install(int offsetLingua);

} // namespace QtTranslations

#pragma once

#include <QString>
#include <array>

// The four recent jobs of the settings (LavoriRecenti, most recent first): job folders without a final
// '/', or the empty text.
namespace LavoriRecenti {

// Puts the folder of the job database `percorsoDatabase` (the text before its last '/') at the top of
// the list: an entry equal to it (compared exactly, letter case included) moves up; otherwise the
// fourth entry is dropped. A folder whose name holds a line break is left out (the settings file could
// not hold it).
void AggiungiRecente(const QString& percorsoDatabase);

// The same on a given list, for the settings' list and for tests.
void AggiungiRecente(std::array<QString, 4>& lista, const QString& percorsoDatabase);

} // namespace LavoriRecenti

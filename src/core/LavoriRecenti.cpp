#include "core/LavoriRecenti.h"

#include "core/Impostazioni.h"
#include "core/modGenerale.h"

namespace LavoriRecenti {

void AggiungiRecente(std::array<QString, 4>& lista, const QString& percorsoDatabase) {
    const QString cartella = percorsoDatabase.left(modGenerale::PosizioneUltimaBarra(percorsoDatabase) - 1);
    // A line break cannot be stored in the settings file: such a folder stays out of the list.
    if (cartella.contains(QLatin1Char('\n')) || cartella.contains(QLatin1Char('\r'))) {
        return;
    }
    int k = 0;
    while (k < 4 && lista[k] != cartella) {
        ++k;
    }
    // Found at k: the entries above it move down one; not found: all but the last move down.
    for (int i = (k < 4 ? k : 3); i > 0; --i) {
        lista[i] = lista[i - 1];
    }
    lista[0] = cartella;
}

void AggiungiRecente(const QString& percorsoDatabase) {
    AggiungiRecente(modGenerale::impostazioniModificabili().LavoriRecenti, percorsoDatabase);
}

} // namespace LavoriRecenti

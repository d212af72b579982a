/*
 * Turns catalogue lookups into usable values for the calculation modes, or into an AppError when
 * the catalogue cannot supply them.
 */
#include "selection/modCalcoliArchivio.h"

#include "core/AppError.h"

namespace modCalcoli::Archivio {

int IndiceDiffusore(const QString& diffusore) {
    for (int i = 0; i < 5; ++i) {
        // The match is on exact text, so "3" gives 3 while "03" or "5" falls through to the error
        // below, where arg fills both %1 markers with the rejected text.
        if (diffusore == QString::number(i)) {
            return i;
        }
    }
    throw AppError(ErrorCodes::DatabaseSchema,
                   QStringLiteral("Il catalogo non ha le colonne LancioVerticale%1 e AreaLancioVerticale%1.")
                       .arg(diffusore));
}

double CalcolaPortataVapore(double ts, double w, catalogo::Catalogo& archivio) {
    return modCalcoli::CalcolaPortataVapore(ts, w, archivio.DatiVapore());
}

ModelloConTecnica ModelloRichiesto(const catalogo::IstantaneaCatalogo& archivio, bool primaSerie,
                                   const QString& nome, const QString& classe, int diffusore) {
    // Two absences are told apart: no such model at all, or a model listed without technical data.
    // Only past both checks are the optionals dereferenced.
    std::optional<catalogo::IstantaneaCatalogo::ModelloConTecnica> trovato =
        archivio.ModelloPerNome(primaSerie, nome, classe, diffusore);
    if (!trovato) {
        throw AppError(
            ErrorCodes::NoCurrentRecord,
            QStringLiteral("Nessun record corrente: il modello \"%1\" (%2) non è nel catalogo \"%3\".")
                .arg(nome, classe, archivio.percorso()));
    }
    if (!trovato->tecnica) {
        throw AppError(
            ErrorCodes::NoCurrentRecord,
            QStringLiteral("Nessun record corrente: il catalogo \"%1\" non ha i dati tecnici del modello "
                           "\"%2\".")
                .arg(archivio.percorso(), nome));
    }
    return {trovato->modello, *trovato->tecnica};
}

} // namespace modCalcoli::Archivio

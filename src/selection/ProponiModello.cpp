/*
 * Supports choosing a proposed model for a heater group: it tests a throw against the mounting
 * height, reads that height, supplies the query listing the candidates and copies a chosen
 * candidate into the group's record. The rid column of SqlRisultati is the row id by which
 * CopiaNelGruppo finds the candidate again.
 */
#include "selection/ProponiModello.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/Rounding.h"
#include "selection/modCalcoli.h"

#include <QStringList>
#include <QVariantList>

namespace ProponiModello {

// Both limits are included: a height of 3 accepts throws from 2.5 to 4. Without a height no throw
// counts as near.
bool LancioVicinoAllaPosa(double lancio, std::optional<double> altezzaPosa) {
    if (!altezzaPosa) {
        return false;
    }
    return *altezzaPosa - 0.5 <= lancio && lancio <= *altezzaPosa + 1;
}

std::optional<double> AltezzaPosaGruppo(Database& lavoro, qint64 idGruppo) {
    Query q = lavoro.query(
        QStringLiteral("SELECT AltezzaPosa FROM DatiVentilari WHERE ID = ? ORDER BY rowid LIMIT 1"),
        {idGruppo});
    // The text is tested before the number is read, so a blank field counts as no height, while a
    // stored 0 is returned as a height of 0.
    if (!q.next() || q.text(QStringLiteral("AltezzaPosa")).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return q.number(QStringLiteral("AltezzaPosa"));
}

QString SqlRisultati() {
    return QStringLiteral("SELECT rowid AS rid, * FROM RisultatiProponiModello ORDER BY rowid");
}

std::optional<std::int16_t> CopiaNelGruppo(Database& lavoro, qint64 rigaRisultato, qint64 idGruppo) {
    Transaction transazione(lavoro);
    QVariant gruppo = lavoro.scalar(
        QStringLiteral("SELECT rowid FROM DatiVentilari WHERE ID = ? ORDER BY rowid LIMIT 1"), {idGruppo});
    // An unknown group gives an empty result before anything is written, whereas a vanished
    // candidate row throws.
    if (!gruppo.isValid()) {
        return std::nullopt;
    }
    Query r = lavoro.query(QStringLiteral("SELECT * FROM RisultatiProponiModello WHERE rowid = ?"),
                           {rigaRisultato});
    if (!r.next()) {
        throw AppError(ErrorCodes::NoCurrentRecord,
                       QStringLiteral("Nessun record corrente: la riga %1 dei risultati non esiste più.")
                           .arg(rigaRisultato));
    }

    // Pairs in the order the record is filled; each value is copied as the candidate row holds it.
    const QList<std::pair<QString, QString>> coppie = {
        {"Serie", "Serie"},
        {"Modello", "DescrizioneModello"},
        {"NPoli", "PolaritaMotore"},
        {"NRicircoli", "NumeroRicircoliCalc"},
        {"Grandezza", "Grandezza"},
        {"NVentilari", "NumeroVentilari"},
        {"ResaVentilaro", "ResaVtl"},
        {"ResaTotale", "ResaTotale"},
        {"TAria", "TAriaUscita"},
        {"LivelloSonoro", "LivSonoro"},
        {"DP", "\"DP Ventilaro\""},
        {"Lancio", "Lancio"},
        {"PortataAria", "PortataAria"},
        {"PortataAcqua", "PortataAcqua"},
        {"Ranghi", "Ranghi"},
        {"NFileTeorico", "NumeroFileTeorico"},
        {"NFileTeorico", "NumeroFile"},
        {"VelocitaInt", "VelocitaInt"},
        {"ContH2O", "ContH2O"},
    };
    const bool primaSerie = r.text(QStringLiteral("Serie")) == modCalcoli::SeriePrima;
    QStringList assegnazioni;
    QVariantList valori;
    for (const auto& [da, a] : coppie) {
        // For the other series the column is left out of the UPDATE, so the group keeps whatever
        // Ranghi value it had.
        if (da == QLatin1String("Ranghi") && !primaSerie) {
            continue;
        }
        assegnazioni << a + QStringLiteral(" = ?");
        valori << r.value(da);
    }
    // Added last to match the final placeholder. Updating by rowid changes just the row found
    // above, even if several share the ID.
    valori << gruppo;
    lavoro.exec(QStringLiteral("UPDATE DatiVentilari SET ") + assegnazioni.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE rowid = ?"),
                valori);
    // Converted before the commit, so a value that CInt rejects with an exception leaves the
    // update uncommitted.
    const std::int16_t nFile = CInt(r.number(QStringLiteral("NFileTeorico")));
    transazione.commit();
    return nFile;
}

} // namespace ProponiModello

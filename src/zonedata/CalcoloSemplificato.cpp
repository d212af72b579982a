/*
 * Works out a zone's simplified heat demand in watts from its building elements and its air
 * changes. An exposure text is first turned into a factor; PreparaRiga then multiplies it by the
 * row's transmittance, area and temperature difference and puts the loss into the record. The
 * ventilation share and the sum of the demands are separate functions. No state is kept, and the
 * record is changed in memory only.
 */
#include "zonedata/CalcoloSemplificato.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "selection/Catalogo.h"

#include <QSqlRecord>
#include <algorithm>

namespace CalcoloSemplificato {

std::optional<double> ValoreDellaVoce(const std::vector<catalogo::VoceCombo>& lista,
                                      const QString& descrizione) {
    for (const catalogo::VoceCombo& voce : lista) {
        if (voce.descrizione.compare(descrizione, Qt::CaseInsensitive) == 0) {
            return voce.valore;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>>
IntervalloFattori(const std::vector<catalogo::VoceCombo>& esposizioni) {
    if (esposizioni.empty()) {
        return std::nullopt;
    }
    // The list must not be empty here: minmax_element would give its end, which may not be
    // dereferenced.
    const auto [minimo, massimo] = std::minmax_element(
        esposizioni.begin(), esposizioni.end(),
        [](const catalogo::VoceCombo& a, const catalogo::VoceCombo& b) { return a.valore < b.valore; });
    return std::pair{minimo->valore, massimo->valore};
}

std::optional<double> FattoreEsposizione(const std::vector<catalogo::VoceCombo>& esposizioni,
                                         const QString& testo) {
    // A list entry wins over a typed number, so an entry described as "1" yields its own value,
    // not 1.
    if (const auto voce = ValoreDellaVoce(esposizioni, testo)) {
        return voce;
    }
    const auto intervallo = IntervalloFattori(esposizioni);
    if (!intervallo || !modGenerale::TestoNumerico(testo)) {
        return std::nullopt;
    }
    const double fattore = modGenerale::ValoreNumerico(testo);
    if (fattore < intervallo->first || fattore > intervallo->second) {
        return std::nullopt;
    }
    return fattore;
}

SenzaPerdita MotivoSenzaPerdita(const QVariant& fabbisogno, const QString& esposizione,
                                const std::vector<catalogo::VoceCombo>& esposizioni) {
    // A demand already present settles the question, whatever the exposure text says.
    if (!fabbisogno.isNull()) {
        return SenzaPerdita::No;
    }
    if (esposizione.trimmed().isEmpty()) {
        return SenzaPerdita::EsposizioneMancante;
    }
    return FattoreEsposizione(esposizioni, esposizione) ? SenzaPerdita::No : SenzaPerdita::EsposizioneIgnota;
}

double FabbisognoElemento(double fattore, double trasmittanza, double superficie, double dt) {
    // Factor 1, 0.5 W/m2K, 33 m2 and 25 K give 412.5, rounded to 413.
    return formatRound(fattore * trasmittanza * superficie * dt, 0);
}

double QuotaVentilazione(double superficie, double altezza, double ricambi, double dt) {
    // 100 m2, 5 m, 1 change an hour and 20 K give 3500 W.
    return superficie * altezza * ricambi * dt * 0.35;
}

void PreparaRiga(QSqlRecord& riga, qint64 idZona, const std::vector<catalogo::VoceCombo>& esposizioni) {
    riga.setValue(QStringLiteral("IDZona"), idZona);
    const auto fattore =
        FattoreEsposizione(esposizioni, riga.value(QStringLiteral("CoefEsposizione")).toString());
    if (!fattore) {
        return;
    }
    // Empty cells count 0, so a row with a valid exposure but no area gets a demand of 0, not
    // Null.
    const auto numero = [&](const char* campo) {
        return Query::numberOf(riga.value(QString::fromLatin1(campo)));
    };
    riga.setValue(QStringLiteral("Fabbisogno"),
                  FabbisognoElemento(*fattore, numero("Trasmittanza"), numero("Sup"), numero("DT")));
}

double SommaFabbisogni(const QList<QVariant>& fabbisogni) {
    double somma = 0;
    for (const QVariant& f : fabbisogni) {
        somma += Query::numberOf(f);
    }
    return somma;
}

} // namespace CalcoloSemplificato

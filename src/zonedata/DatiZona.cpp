#include "zonedata/DatiZona.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "zonedata/DatiVentilari.h"

#include <algorithm>
#include <cmath>

namespace DatiZona {

QStringList ElencoAltezze() {
    return {QStringLiteral("4"),  QStringLiteral("5"), QStringLiteral("6"),  QStringLiteral("7"),
            QStringLiteral("8"),  QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14")};
}

QStringList ElencoTemperature() {
    return {QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("15"),
            QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20")};
}

int OpzioneDelMetodo(const QVariant& tipoDiCalcolo) {
    if (tipoDiCalcolo.isNull()) {
        return 0;
    }
    bool ok = false;
    const double codice = tipoDiCalcolo.toDouble(&ok);
    if (!ok || codice != std::floor(codice) || codice < int(ValoreNoto) ||
        codice > int(CalcoloSemplificato)) {
        return 0;
    }
    return int(codice) - 1;
}

bool EsisteMetodo(Database& lavoro, int codice) {
    return lavoro.scalar(QStringLiteral("SELECT 1 FROM DatiZone WHERE TipoDiCalcolo = ? LIMIT 1"), {codice})
        .isValid();
}

void AnnullaRipartizioneEdificio(Database& lavoro) {
    Transaction t(lavoro);
    lavoro.exec(QStringLiteral("UPDATE DatiZone SET TipoDiCalcolo = ?, VolumeZonaCB = 0, PercentualeCC = 0 "
                               "WHERE TipoDiCalcolo IN (?, ?)"),
                {int(ValoreNoto), int(RipartizioneVolume), int(RipartizionePercentuale)});
    t.commit();
}

bool CalcolaFabbisognoPerVolume(Database& lavoro, double totale) {
    if (totale < 0) {
        return false;
    }
    Transaction t(lavoro);
    const double volumeEdificio = SommaVolumi(lavoro);
    if (!(volumeEdificio > 0)) {
        return false;
    }
    // The units of a zone whose demand changes were rated for the old one.
    Query cambiate = lavoro.query(QStringLiteral("SELECT ID FROM DatiZone WHERE Fabbisogno IS NOT "
                                                 "? * COALESCE(VolumeZonaCB, 0) / ?"),
                                  {totale, volumeEdificio});
    QList<qint64> zone;
    while (cambiate.next()) {
        zone << cambiate.value(0).toLongLong();
    }
    for (qint64 id : zone) {
        DatiVentilari::SvuotaRisultatiZona(lavoro, id);
    }
    // One statement in stored order; the product is taken before the division, as each zone's share
    // is total x its volume / the building's volume.
    lavoro.exec(QStringLiteral("UPDATE DatiZone SET Fabbisogno = ? * COALESCE(VolumeZonaCB, 0) / ?, "
                               "TipoDiCalcolo = ?"),
                {totale, volumeEdificio, int(RipartizioneVolume)});
    t.commit();
    return true;
}

QStringList ZoneSostituiteDallaRipartizione(Database& lavoro, double totale) {
    const double volumeEdificio = SommaVolumi(lavoro);
    if (totale < 0 || !(volumeEdificio > 0)) {
        return {};
    }
    Query q =
        lavoro.query(QStringLiteral("SELECT Zona FROM DatiZone WHERE TipoDiCalcolo IN (?, ?) AND "
                                    "Fabbisogno IS NOT NULL AND "
                                    "Fabbisogno IS NOT ? * COALESCE(VolumeZonaCB, 0) / ? ORDER BY rowid"),
                     {int(ValoreNoto), int(CalcoloSemplificato), totale, volumeEdificio});
    QStringList zone;
    while (q.next()) {
        zone << q.value(0).toString();
    }
    return zone;
}

int PropostaPercentuale(Database& lavoro, qint64 idZona) {
    const QVariant somma = lavoro.scalar(
        QStringLiteral(
            "SELECT Sum(PercentualeCC) AS SommaPercento FROM DatiZone WHERE TipoDiCalcolo = ? AND ID <> ?"),
        {int(RipartizionePercentuale), idZona});
    const double altre = somma.isNull() ? 0 : somma.toDouble();
    // Kept within 0..100 before rounding: both ends are whole, so the result is the same and a huge sum
    // cannot overflow the conversion.
    return CInt(std::clamp(100 - altre, 0.0, 100.0));
}

std::optional<double> FabbisognoPercentuale(double totale, double percentuale) {
    // |p| <= 0.5 is exactly the range that rounds half to even to 0; compared directly so that any
    // typed percentage, however large, gives a result instead of an overflow.
    if (totale < 0 || !(std::abs(percentuale) > 0.5)) {
        return std::nullopt;
    }
    return percentuale * totale / 100;
}

double SommaPercentuali(Database& lavoro) {
    const QVariant somma =
        lavoro.scalar(QStringLiteral("SELECT Sum(PercentualeCC) AS SommaPerc FROM DatiZone"));
    return somma.isNull() ? 0 : somma.toDouble();
}

double SommaVolumi(Database& lavoro) {
    const QVariant somma =
        lavoro.scalar(QStringLiteral("SELECT Sum(VolumeZonaCB) AS SommaVolumi FROM DatiZone"));
    return somma.isNull() ? 0 : somma.toDouble();
}

} // namespace DatiZona

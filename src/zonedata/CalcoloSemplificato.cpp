#include "zonedata/CalcoloSemplificato.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "selection/Catalogo.h"

#include <QSqlRecord>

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

double FabbisognoElemento(double fattore, double trasmittanza, double superficie, double dt) {
    return formatRound(fattore * trasmittanza * superficie * dt, 0);
}

double QuotaVentilazione(double superficie, double altezza, double ricambi, double dt) {
    return superficie * altezza * ricambi * dt * 0.35;
}

void PreparaRiga(QSqlRecord& riga, qint64 idZona, const std::vector<catalogo::VoceCombo>& esposizioni) {
    riga.setValue(QStringLiteral("IDZona"), idZona);
    const auto fattore =
        ValoreDellaVoce(esposizioni, riga.value(QStringLiteral("CoefEsposizione")).toString());
    if (!fattore) {
        return;
    }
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

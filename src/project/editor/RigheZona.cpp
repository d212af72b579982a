/*
 * Turns a rectangle drawn on the plan into job rows. GruppoPerZonaNuova only decides, touching no
 * database; ScriviZonaNuova reads the general data, then in one transaction inserts the zone,
 * inserts the group that points at the id just returned, and sets the two page flags.
 */
#include "project/editor/RigheZona.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/modLingua.h"
#include "drawing/PlanRules.h"
#include "zonedata/DatiVentilari.h"

#include <cmath>

namespace RigheZona {

namespace DV = DatiVentilari;

GruppoIniziale GruppoPerZonaNuova(const QVariant& posizioneInstallazione, const QVariant& sceltaSelezione) {
    const bool secondaSerie = Query::numberOf(sceltaSelezione) > 0;
    const GruppoIniziale parete{DV::TestoParete, DV::SerieTarvo, true};
    const GruppoIniziale soffittoPrimaSerie{DV::TestoSoffitto, DV::SerieTarvo, true};
    const GruppoIniziale soffittoSecondaSerie{DV::TestoSoffitto, DV::SerieQuilmen, false};
    // The selection choice counts only where a ceiling is possible. With both positions open,
    // choice 0 gives the wall with the first series and choice 1 the ceiling with the second; wall
    // only ignores the choice.
    switch (DV::ImpostazioneDaPosizione(posizioneInstallazione)) {
    case DV::Impostazione::Libera:
        return secondaSerie ? soffittoSecondaSerie : parete;
    case DV::Impostazione::Parete:
        return parete;
    default:
        // Ceiling only, or no set-up chosen yet.
        return secondaSerie ? soffittoSecondaSerie : soffittoPrimaSerie;
    }
}

ZonaNuova ScriviZonaNuova(Database& job, const QString& idGrafico, double x1, double y1, double x2, double y2,
                          double u, int offsetLingua) {
    const JobDatabase::DatiGenerali generali = JobDatabase::DatiGenerali::read(job);
    // Absolute differences let the corners come in any order; u must not be zero. With u = 100, x
    // from 1500 to 500 gives a side of 10 m.
    const double latoX = std::abs(x1 - x2) / u;
    const double latoY = std::abs(y1 - y2) / u;

    Transaction t(job);
    ZonaNuova z;
    // The row with the highest rowid decides, not the highest Zona: if it holds 4 the new zone is
    // 5. An empty table gives no valid value, and numbering starts at 1.
    const QVariant ultima =
        job.scalar(QStringLiteral("SELECT Zona FROM DatiZone ORDER BY rowid DESC LIMIT 1"));
    z.zona = ultima.isValid() ? qint64(Query::numberOf(ultima)) + 1 : 1;
    // Deleting a zone renumbers the others but keeps their names: the new zone's name must not repeat one.
    QStringList nomi;
    Query esistenti = job.query(QStringLiteral("SELECT Descrizione FROM DatiZone"));
    while (esistenti.next()) {
        nomi << esistenti.value(0).toString();
    }
    z.descrizione = PlanRules::NomeZonaNuova(z.zona, nomi);
    // The plan area from the sides as drawn; the sides themselves are kept to the centimetre.
    z.id = job.insert(
        QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, id_grafico, "
                       "Temperatura) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {z.zona, z.descrizione, std::abs((y1 - y2) / u) * std::abs((x1 - x2) / u), formatRound(latoX, 2),
         formatRound(latoY, 2), idGrafico, generali.value(QStringLiteral("TemperaturaAria"))});

    const GruppoIniziale g = GruppoPerZonaNuova(generali.value(QStringLiteral("PosizioneInstallazione")),
                                                generali.value(QStringLiteral("SceltaSelezione")));
    // The position is stored as text in the job's language, not as a code.
    const QString posizione = modLingua::TestoInLingua(g.testoPosizione, offsetLingua);
    const QVariant poli = generali.value(QStringLiteral("PolaritaMotore"));
    if (g.conRanghi) {
        job.insert(QStringLiteral("INSERT INTO DatiVentilari (id_zona, id_grafico, Posizione, Serie, Ranghi, "
                                  "PolaritaMotore) VALUES (?, ?, ?, ?, ?, ?)"),
                   {z.id, idGrafico, posizione, g.serie, generali.value(QStringLiteral("Ranghi")), poli});
    } else {
        // The second series has no coil-row choice: the group keeps the table's default.
        job.insert(QStringLiteral("INSERT INTO DatiVentilari (id_zona, id_grafico, Posizione, Serie, "
                                  "PolaritaMotore) VALUES (?, ?, ?, ?, ?)"),
                   {z.id, idGrafico, posizione, g.serie, poli});
    }
    // Written before the commit, so the pages are enabled only together with the zone and its
    // group.
    JobDatabase::DatiGenerali::write(
        job, {{QStringLiteral("StatoBtn3"), true}, {QStringLiteral("StatoBtn4"), true}});
    t.commit();
    return z;
}

} // namespace RigheZona

/*
 * Draws a group's unit heaters inside their zone and gives back the ids of what was drawn. The
 * stored position text is first turned into an installation kind, then the zone's vertices are
 * read from the main database and reduced to a bounding rectangle, from which Disponi works out
 * the positions. Each of these stages can end the work with false before anything is drawn. Only
 * then is the unit-heater database opened and each unit written as three inserts and a label. Both
 * databases use the one control, so reading the zone must be finished before drawing starts.
 */
#include "drawing/DisegnaApparecchiNellaZona.h"

#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PlanContext.h"
#include "drawing/PosizioniApparecchi.h"
#include "platform/cad/DrawingControl.h"

#include <algorithm>

namespace Apparecchi {

namespace {

using namespace PosizioniApparecchi;

// The series whose ceiling units have a symbol of their own; its name is the same in every language.
const QString SerieSimboloProprio = QStringLiteral("Tarvo");

// QString::number ignores the user's locale: 1234 gives "1234" without a group separator, so the
// one comma in a short label is that between zone and unit.
QString interoInTesto(int value) {
    return QString::number(value);
}

} // namespace

QString NomeBlocco(bool soffitto, const QString& Serie) {
    if (!soffitto) {
        return QStringLiteral("VENTILAROP");
    }
    // The comparison is exact, capitals and blanks included: "tarvo" gets VENTILAROSC.
    return Serie == SerieSimboloProprio ? QStringLiteral("VENTILAROSA") : QStringLiteral("VENTILAROSC");
}

bool DisegnaApparecchiNellaZona(PlanContext& Progetto, const QString& NomeDBMain, const QString& NomeDBTermo,
                                const QString& Posizione, const QString& IdGraficoZona,
                                std::int16_t Allineamento, std::int16_t NumeroFile,
                                std::int16_t NumeroApparecchi, const QString& Modello,
                                std::vector<QString>& IdAttacco1, std::vector<QString>& IdAttacco2,
                                std::vector<QString>& IdApparecchio, std::vector<QString>& IdTesto,
                                std::int16_t PosizioneFilaUnica, std::vector<std::int16_t>& NumeroApparecchio,
                                std::vector<QString>& EtichettaApparecchio, std::int16_t Zona,
                                double UnitaDisegno, const QString& Serie) {
    // The clamp must come before the cast: -1 turned straight into size_t would be a huge count
    // for the assigns below.
    const std::size_t n = static_cast<std::size_t>(std::max<int>(NumeroApparecchi, 0));
    for (auto* ids : {&IdAttacco1, &IdAttacco2, &IdApparecchio, &IdTesto}) {
        ids->assign(n, QStringLiteral(" "));
    }
    NumeroApparecchio.assign(n, 0);
    EtichettaApparecchio.assign(n, QString());

    // Stored texts are in the job's language, which may differ from the program's.
    Installazione installazione;
    if (Posizione == modLingua::TestoInLingua(103, Progetto.OffsetLingua)) {
        installazione = Installazione::Soffitto;
    } else if (Posizione == modLingua::TestoInLingua(104, Progetto.OffsetLingua)) {
        installazione = Installazione::Parete;
    } else {
        return false;
    }

    // LeggiVerticiPoligono fills from entry 1 and stops at the array's size, so five entries hold
    // four vertices and entry 0 stays unused.
    std::vector<VerticePoligono> vertici(5);
    DrawingRecords::LeggiVerticiPoligono(Progetto.dbc, NomeDBMain, IdGraficoZona, vertici);
    // A zone not found would lay the units out around (0, 0), far from any zone.
    if (std::any_of(vertici.begin() + 1, vertici.end(),
                    [](const VerticePoligono& v) { return v.Nome.isEmpty(); })) {
        // Nome is set only on the entries really read, so a zone with just three vertices ends
        // here too.
        return false;
    }
    Disposizione d;
    // The rectangle starts from the first vertex, not from zeros, which would stretch it to the
    // origin. Vertices (2,1), (8,1), (8,5), (2,5) give x from 2 to 8 and y from 1 to 5.
    d.zona = {vertici[1].X, vertici[1].X, vertici[1].Y, vertici[1].Y};
    for (std::size_t i = 2; i < vertici.size(); ++i) {
        d.zona.xmin = std::min(d.zona.xmin, vertici[i].X);
        d.zona.xmax = std::max(d.zona.xmax, vertici[i].X);
        d.zona.ymin = std::min(d.zona.ymin, vertici[i].Y);
        d.zona.ymax = std::max(d.zona.ymax, vertici[i].Y);
    }
    d.installazione = installazione;
    d.Allineamento = Allineamento;
    d.NumeroFile = NumeroFile;
    d.NumeroApparecchi = NumeroApparecchi;
    d.PosizioneFilaUnica = PosizioneFilaUnica;
    d.DimTestoTermo = Progetto.DimTestoTermo;
    d.UnitaDisegno = UnitaDisegno;
    // The result arrays have n entries and are indexed below by position in this list, so Disponi
    // must not give more than NumeroApparecchi units.
    const std::vector<Apparecchio> unita = Disponi(d);
    if (unita.empty()) {
        return false;
    }

    const QString blocco = NomeBlocco(installazione == Installazione::Soffitto, Serie);
    const double u = UnitaDisegno;
    DrawingStore& dbc = Progetto.dbc;
    DrawingCursor::OpenDatabase termo(dbc, NomeDBTermo);
    dbc.SetCurrentLayer(IdGraficoZona);
    for (std::size_t i = 0; i < unita.size(); ++i) {
        const Apparecchio& a = unita[i];
        const int k = static_cast<int>(i) + 1;
        const QString etichetta = interoInTesto(Zona) + QLatin1Char(',') + interoInTesto(k);

        dbc.InsertBlock(QString(), blocco, a.posizione.x, a.posizione.y, u, u, a.rotazione, QString());
        // CurrentId refers to the record just inserted, so each id is taken before the next insert
        // replaces it.
        IdApparecchio[i] = dbc.CurrentId();

        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), a.ritorno.x, a.ritorno.y, u, u, 0, QString());
        // SetField also acts on the current record: the colour and text must follow their own
        // insert directly.
        dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("4"));
        dbc.SetField(QStringLiteral("TEXT"), QStringLiteral("R"));
        IdAttacco1[i] = dbc.CurrentId().trimmed();

        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), a.mandata.x, a.mandata.y, u, u, 0, QString());
        dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("6"));
        dbc.SetField(QStringLiteral("TEXT"), QStringLiteral("A"));
        IdAttacco2[i] = dbc.CurrentId().trimmed();

        dbc.SetCurrentTextStyle(QStringLiteral("NUMERITERMO"));
        // The text size is scaled like the blocks: 0.5 at 100 units per metre gives a height of
        // 50. For zone 3, first unit and model "X20" the text is "3,1 - (X20)".
        dbc.AddText(QString(), a.testo.x, a.testo.y, QStringLiteral("C"), Progetto.DimTestoTermo * u, 0,
                    a.rotazioneTesto, etichetta + QStringLiteral(" - (") + Modello + QLatin1Char(')'));
        IdTesto[i] = dbc.CurrentId();

        NumeroApparecchio[i] = static_cast<std::int16_t>(k);
        EtichettaApparecchio[i] = etichetta;
    }
    // Closing writes the units: a failed write must not pass for a drawing made.
    termo.close();
    return true;
}

} // namespace Apparecchi

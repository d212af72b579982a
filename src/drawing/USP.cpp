/*
 * Carries the steps of placing a door unit and of turning it. ZonaNelPunto finds the drawing id of
 * the zone under a point, LeggiRigaZona turns that id into the zone's row, and NumeroSuccessivo
 * and the label functions supply number and text. DisegnaUSP returns the ids that ScriviRigaUSP
 * stores, so drawing comes before writing. NuovoAngoloUSP is arithmetic on its own.
 */
#include "drawing/USP.h"

#include "core/Database.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"

namespace USP {

namespace {

// Drawn entities are shown at once in their own colour: the view is not regenerated for a unit.
constexpr int ColoreProprio = 256;
// The attachments sit 0.1 m below the symbol's lower edge (half its 1 m height), 0.5 m apart.
constexpr double ScostamentoAttaccoX = 0.25;
constexpr double ScostamentoAttaccoY = 0.5 + 0.1;
constexpr double ScostamentoEtichetta = 0.65;
// The label's rotation as placed; a turn sets the layout's own (0 at 0 degrees).
constexpr double RotazioneEtichetta = 0.1;

} // namespace

QString ZonaNelPunto(const std::vector<VerticePoligono>& zone, double x, double y) {
    // Advances one whole zone at a time; i + 3 keeps an incomplete last group from being read past
    // the end. Where zones overlap, the first in the list wins.
    for (std::size_t i = 0; i + 3 < zone.size(); i += 4) {
        if (PlaneGeometry::PuntoInternoRettangolo(x, y, zone[i].X, zone[i].Y, zone[i + 2].X, zone[i + 2].Y) ==
            1) {
            return zone[i].IdGrafico.trimmed();
        }
    }
    return {};
}

std::optional<RigaZona> LeggiRigaZona(Database& job, const QString& idGrafico) {
    Query q = job.query(QStringLiteral("SELECT ID, Zona, Temperatura FROM DatiZone WHERE id_grafico = ? "
                                       "ORDER BY rowid LIMIT 1"),
                        {idGrafico});
    // With several rows for one id the lowest rowid decides: if its ID is below 1, or NULL, which
    // reads as 0, the answer is none and no later row is tried.
    if (!q.next() || q.value(0).toLongLong() < 1) {
        return std::nullopt;
    }
    RigaZona r;
    r.id = q.value(0).toLongLong();
    r.zona = static_cast<std::int16_t>(q.value(1).toInt());
    r.temperatura = q.value(2).toDouble();
    r.idGrafico = idGrafico;
    return r;
}

std::int16_t NumeroSuccessivo(Database& job, qint64 idZona) {
    const QVariant massimo =
        job.scalar(QStringLiteral("SELECT MAX(NumeroVentilaro) FROM DatiUSP WHERE ID_Zona = ?"), {idZona});
    // MAX over no rows is NULL, hence the 1. Units 1, 2 and 4 give 5: the gap at 3 is not filled.
    return static_cast<std::int16_t>(massimo.isNull() ? 1 : massimo.toInt() + 1);
}

QString EtichettaUSP(std::int16_t zona, std::int16_t n) {
    return QString::number(zona) + QLatin1Char(',') + QString::number(n) + QLatin1Char('S');
}

QString TestoEtichettaUSP(const QString& etichetta, const QString& modello) {
    return etichetta + QStringLiteral(" - (") + modello + QLatin1Char(')');
}

EntitaUSP DisegnaUSP(DrawingControl& dbc, double x, double y, double u, double dimTesto,
                     const QString& testo) {
    EntitaUSP e;
    // CurrentId takes no argument and answers for the current entity, so this has to run after
    // each insert and before the next one.
    const auto mostra = [&dbc](QString& id) {
        id = dbc.CurrentId().trimmed();
        dbc.HighlightEntity(id, ColoreProprio);
    };
    dbc.SetCurrentLayer(QStringLiteral("LineeVentilari"));
    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROSBP"), x, y, u, u, 0, QString());
    mostra(e.simbolo);

    // With u = 100 the attachments lie 60 units below y and 25 to either side of x.
    const double ya = y - ScostamentoAttaccoY * u;
    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x + ScostamentoAttaccoX * u, ya, u, u, 0,
                    QString());
    dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("4"));
    dbc.SetField(QStringLiteral("TEXT"), QStringLiteral("USPR"));
    mostra(e.ritorno);

    dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x - ScostamentoAttaccoX * u, ya, u, u, 0,
                    QString());
    dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("6"));
    dbc.SetField(QStringLiteral("TEXT"), QStringLiteral("USPA"));
    mostra(e.mandata);

    dbc.SetCurrentTextStyle(QStringLiteral("NUMERITERMO"));
    dbc.AddText(QString(), x, y + (dimTesto / 2 + ScostamentoEtichetta) * u, QStringLiteral("C"),
                dimTesto * u, 0, RotazioneEtichetta, testo);
    mostra(e.testo);
    return e;
}

void ScriviRigaUSP(Database& job, const RigaUSP& r) {
    QString colonne = QStringLiteral("ID_Zona, id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
                                     "id_graficoZona, id_graficoTesto, IDVentilaro, NomeVentilaro, "
                                     "NumeroVentilaro, NumeroVentilaroSuDisegno, DpUSP, ResaUSP, ContH2O, "
                                     "TipoTubi, PortataAriaUSP");
    QString segnaposti = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    // Values bind by position, so this list, the columns and the question marks must change
    // together. Attacco1 takes the supply and Attacco2 the return, the reverse of the drawing
    // order.
    QVariantList valori{
        r.zona.id,      r.entita.simbolo, r.entita.mandata, r.entita.ritorno, r.zona.idGrafico,
        r.entita.testo, r.idModello,      r.nomeModello,    r.numero,         r.etichetta,
        r.dp,           r.resa,           r.contH2O,        r.tipoTubi,       r.portataAria};
    if (r.portata > 0) {
        colonne += QStringLiteral(", PortataUSP");
        segnaposti += QStringLiteral(", ?");
        valori << r.portata;
    }
    job.exec(QStringLiteral("INSERT INTO DatiUSP (%1) VALUES (%2)").arg(colonne, segnaposti), valori);
}

double NuovoAngoloUSP(Rotazione comando, double rad) {
    double passo = 0;
    bool abbassa = false;
    switch (comando) {
    case Rotazione::P90:
        passo = 90;
        abbassa = true;
        break;
    case Rotazione::P45:
        passo = 45;
        abbassa = true;
        break;
    case Rotazione::M90:
        passo = 90;
        break;
    case Rotazione::M45:
        passo = 45;
        break;
    case Rotazione::P180:
        passo = 180;
        break;
    }
    if (abbassa) {
        // 0 with P45 starts from 360 and gives 315; 45 with P90 gives -45, then 315. A single
        // correction is enough only for angles within one turn.
        double r = (rad == 0 ? 360 : rad) - passo;
        return r < 0 ? r + 360 : r;
    }
    double r = rad + passo;
    // 270 with P180 gives 450, then 90. 270 with M90 gives exactly 360, which this test leaves
    // alone and the return turns into 0.
    if (r > 360) {
        r -= 360;
    }
    return r == 360 ? 0 : r;
}

} // namespace USP

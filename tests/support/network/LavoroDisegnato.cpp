/*
 * Draws the network first and stores it second, because the rows of DatiTubi need the ids that the
 * drawing hands out. The drawing loop overwrites idGrafico in the caller's own lines, and the loop
 * that fills DatiTubi then reads the new ids. The table rows share one transaction; the drawing is
 * written before it opens.
 */
#include "support/network/LavoroDisegnato.h"

#include "core/Database.h"
#include "drawing/BoilerRoomConnection.h"
#include "drawing/DatabaseGrafici.h"
#include "platform/cad/DrawingStore.h"

#include <QHash>

void ScriviReteDisegnata(ReteDisegnata& rete, DrawingStore& dbc, const QString& mainPath, Database& lavoro) {
    DatabaseGrafici::CreaDatabaseMain(dbc, mainPath);
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(mainPath);
    const QPointF punto = BoilerRoomConnection::blockConnectionPoint(dbc);
    dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
    // The block is shifted back by its own connection point times the scale: a point at (2, 3)
    // with u = 100 inserts it at (-200, -300).
    dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), -punto.x() * rete.u, -punto.y() * rete.u, rete.u,
                    rete.u, 0, QString());
    QHash<QString, QString> ids;
    const char* strati[] = {"0", "ANDATARITORNO", "ANDATA", "RITORNO"};
    for (LineaMemorizzata& l : rete.linee) {
        // A kind outside 1 to 3 falls back to layer "0", which also keeps the index inside the
        // array.
        dbc.SetCurrentLayer(QLatin1String(strati[l.tipologia >= 1 && l.tipologia <= 3 ? l.tipologia : 0]));
        // Empty for the first line of a pipe. The id read back after that line is kept, so the
        // pipe's later lines are added under it.
        const QString id = ids.value(l.idGrafico);
        dbc.AddLine(id, l.vx1, l.vy1, l.vx2, l.vy2);
        if (id.isEmpty()) {
            ids.insert(l.idGrafico, dbc.CurrentId().trimmed());
        }
        l.idGrafico = ids.value(l.idGrafico);
    }
    dbc.OpenDrawingDb(QString());

    Transaction transazione(lavoro);
    Statement tubo = lavoro.prepare(QStringLiteral(
        "INSERT INTO DatiTubi (rowid, id_grafico, Tipologia, OrdineTubo, OrdineSegmento, VX1, VY1, VX2, VY2, "
        "Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, DBGraficoNodoF, TipoNodoF, "
        "Passato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    QHash<QString, int> ordine;
    for (const LineaMemorizzata& l : rete.linee) {
        // Numbers pipes by first appearance: lines of pipes a, a, b get 1, 1, 2.
        const int n = ordine.value(l.idGrafico, int(ordine.size()) + 1);
        ordine.insert(l.idGrafico, n);
        tubo.exec({qint64(l.chiave), l.idGrafico, l.tipologia, n, l.ordineSegmento, l.vx1, l.vy1, l.vx2,
                   l.vy2, l.lunghezza, l.idNodoI, l.dbNodoI, l.tipoNodoI, l.idNodoF, l.dbNodoF, l.tipoNodoF});
    }
    Statement gruppo =
        lavoro.prepare(QStringLiteral("INSERT INTO DatiVentilari (PortataAcqua, \"DP Ventilaro\", "
                                      "NumeroVentilari, ContH2O) VALUES (?, ?, 1, 3)"));
    Statement disegnato = lavoro.prepare(QStringLiteral(
        "INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, id_graficoAttacco2, "
        "NumeroVentilaroSuDisegno) VALUES (?, ?, ?, ?)"));
    for (const TerminaliInMemoria::Unita& v : rete.ventilari) {
        gruppo.exec({v.portata, v.dp});
        // The id must be read right after the group's insert, since it ties the drawn unit to that
        // group.
        disegnato.exec({gruppo.lastInsertId(), v.attacco1, v.attacco2, v.numero});
    }
    Statement porta = lavoro.prepare(
        QStringLiteral("INSERT INTO DatiUSP (id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP, "
                       "NumeroVentilaroSuDisegno, ContH2O) VALUES (?, ?, ?, ?, ?, 2)"));
    for (const TerminaliInMemoria::Unita& p : rete.usp) {
        porta.exec({p.attacco1, p.attacco2, p.dp, p.portata, p.numero});
    }
    transazione.commit();
}

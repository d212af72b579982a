/*
 * Keeps the drawn pipes of the job in DatiTubi: it stores a new pipe from its lines in the
 * drawing, moves pipe ends to another boiler room, and answers which pipes touch a node. A pipe
 * spans several rows that repeat the same end nodes, so changes to a node are applied to all rows
 * of the pipe and lookups reduce them to one id per pipe. Writes run in a transaction of their
 * own.
 */
#include "network/TubiDisegnati.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingStore.h"

namespace TubiDisegnati {

bool NodoGiaCollegato(Database& job, const QString& idNodo, const QString& database) {
    const QString id = idNodo.trimmed();
    // The id and the database must match at the same end; a valid result means that a row was
    // found.
    return job
        .scalar(QStringLiteral("SELECT 1 FROM DatiTubi WHERE (id_graficoNodoI = ? AND DBGraficoNodoI = ?) "
                               "OR (id_graficoNodoF = ? AND DBGraficoNodoF = ?) LIMIT 1"),
                {id, database, id, database})
        .isValid();
}

int SalvaTubo(DrawingStore& dbc, const QString& mainPath, Database& job, const QString& id, int tipologia,
              const NodoTubo& inizio, const NodoTubo& fine) {
    const QString pipe = id.trimmed();
    DrawingCursor::openUnlessOpen(dbc, mainPath);
    // Key order keeps the pipe's lines together, which lets the loop below end at the first other
    // id, and it decides the numbering of the segments.
    dbc.UseKeyOrder();
    if (!DrawingCursor::seekEntity(dbc, pipe)) {
        return 0;
    }
    Transaction transaction(job);
    // MAX over an empty table gives Null, so the first pipe gets 1; with a highest number of 7 the
    // next pipe gets 8. It is read once, before the inserts, so all rows of the pipe share the
    // number.
    const QVariant highest = job.scalar(QStringLiteral("SELECT MAX(OrdineTubo) FROM DatiTubi"));
    const std::int32_t ordineTubo =
        highest.isNull() ? 1 : static_cast<std::int32_t>(Query::numberOf(highest)) + 1;
    // Start node first, then end node, in the order of the last six columns of the INSERT.
    const QVariantList nodi{inizio.IdGraficoNodo, inizio.DBGraficoNodo, static_cast<int>(inizio.TipoNodo),
                            fine.IdGraficoNodo,   fine.DBGraficoNodo,   static_cast<int>(fine.TipoNodo)};
    std::int32_t ordineSegmento = 1;
    for (; DrawingCursor::inSection(dbc, QStringLiteral("E")) &&
           dbc.GetField(QStringLiteral("ID")).trimmed() == pipe;
         dbc.Skip(1), ++ordineSegmento) {
        const double x1 = formatRound(DrawingCursor::field(dbc, "VX1"), 3);
        const double y1 = formatRound(DrawingCursor::field(dbc, "VY1"), 3);
        const double x2 = formatRound(DrawingCursor::field(dbc, "VX2"), 3);
        const double y2 = formatRound(DrawingCursor::field(dbc, "VY2"), 3);
        QVariantList values{pipe,
                            tipologia,
                            ordineTubo,
                            ordineSegmento,
                            x1,
                            y1,
                            x2,
                            y2,
                            PlaneGeometry::Distanza(x1, y1, x2, y2)};
        // Nine values of the line plus these six make up the fifteen placeholders.
        values << nodi;
        job.exec(QStringLiteral(
                     "INSERT INTO DatiTubi (id_grafico, Tipologia, OrdineTubo, OrdineSegmento, VX1, VY1, "
                     "VX2, VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, "
                     "DBGraficoNodoF, TipoNodoF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 values);
    }
    transaction.commit();
    // The counter stands one past the last line stored: after three lines it is 4, and 3 is
    // returned.
    return ordineSegmento - 1;
}

int CollegaAllaCentrale(Database& job, const QString& idCentrale, double x, double y, double tolleranza) {
    const QString id = idCentrale.trimmed();
    // Shared by both updates, so their placeholders must keep the same order: the id to set, the
    // id to exclude, the x range, the y range. BETWEEN includes its limits: x = 100 with a
    // tolerance of 5 accepts 95 to 105.
    const QVariantList vicino{id, id, x - tolleranza, x + tolleranza, y - tolleranza, y + tolleranza};
    Transaction transaction(job);
    // A pipe's start is its first row's first point, its end its last row's second point.
    const int inizi =
        job.exec(QStringLiteral("UPDATE DatiTubi SET id_graficoNodoI = ? WHERE id_grafico IN ("
                                "SELECT id_grafico FROM DatiTubi AS t WHERE TipoNodoI = 4 AND "
                                "DBGraficoNodoI = 'DBCMain' AND id_graficoNodoI <> ? AND OrdineSegmento = "
                                "(SELECT MIN(OrdineSegmento) FROM DatiTubi WHERE id_grafico = t.id_grafico) "
                                "AND VX1 BETWEEN ? AND ? AND VY1 BETWEEN ? AND ?)"),
                 vicino);
    // Tests and changes only the end node's columns, so the update above does not affect it, and a
    // pipe may be attached at both ends.
    const int fini =
        job.exec(QStringLiteral("UPDATE DatiTubi SET id_graficoNodoF = ? WHERE id_grafico IN ("
                                "SELECT id_grafico FROM DatiTubi AS t WHERE TipoNodoF = 4 AND "
                                "DBGraficoNodoF = 'DBCMain' AND id_graficoNodoF <> ? AND OrdineSegmento = "
                                "(SELECT MAX(OrdineSegmento) FROM DatiTubi WHERE id_grafico = t.id_grafico) "
                                "AND VX2 BETWEEN ? AND ? AND VY2 BETWEEN ? AND ?)"),
                 vicino);
    transaction.commit();
    // Rows are counted, not pipes: a pipe of three lines attached at both ends adds 6.
    return inizi + fini;
}

QStringList TubiSulNodo(Database& job, const QString& idNodo, const QString& database) {
    const QString id = idNodo.trimmed();
    // Grouping gives a pipe once, however many rows it has and even if both its ends are on the
    // node; the lowest rowid of each pipe sets the order.
    Query q = job.query(QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE (id_graficoNodoI = ? AND "
                                       "DBGraficoNodoI = ?) OR (id_graficoNodoF = ? AND DBGraficoNodoF = ?) "
                                       "GROUP BY id_grafico ORDER BY MIN(rowid)"),
                        {id, database, id, database});
    QStringList tubi;
    while (q.next()) {
        tubi << q.value(0).toString().trimmed();
    }
    return tubi;
}

QStringList TubiSullaCentrale(Database& job, const QString& idCentrale) {
    return TubiSulNodo(job, idCentrale, QStringLiteral("DBCMain"));
}

} // namespace TubiDisegnati

/*
 * Carries the move of a node over to a pipe stored as ending on it, in both the job database and
 * the main drawing. The pipe is looked up in the job, then its line is searched for in the
 * drawing; every early return comes before the first write. The job rows are changed and committed
 * first, the bends are recounted next, and the drawing record is written last.
 */
#include "network/TubiCollegati.h"

#include "core/Database.h"
#include "core/Rounding.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingStore.h"

#include <cmath>
#include <vector>

namespace TubiCollegati {

bool AggiornaTubiCollegati(DrawingStore& dbc, const QString& mainPath, Database& job,
                           const RigheCalcolo::RadiciRete& radici, double u, const Spostamento& nodo) {
    const QString id = nodo.idNodo.trimmed();
    // Id and database must match at the same end of the row. When several pipes share the node,
    // the lowest rowid decides, and the others are left as they are.
    const QVariant first = job.scalar(
        QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE (id_graficoNodoI = ? AND DBGraficoNodoI = ?) "
                       "OR (id_graficoNodoF = ? AND DBGraficoNodoF = ?) ORDER BY rowid LIMIT 1"),
        {id, nodo.database, id, nodo.database});
    if (!first.isValid()) {
        return false;
    }
    const QString pipe = first.toString().trimmed();

    DrawingCursor::openUnlessOpen(dbc, mainPath);
    // The loop below stops at the first record with another id, so it relies on key order keeping
    // the lines of one pipe next to each other.
    dbc.UseKeyOrder();
    if (!DrawingCursor::seekEntity(dbc, pipe)) {
        return false;
    }
    // The tolerance is in drawing units: with u = 100, 0.001 m becomes 0.1 units on each axis.
    const double t = PlaneGeometry::CoincidenceMetres * u;
    const auto atOldPoint = [&](double x, double y) {
        return std::abs(x - nodo.xPrec) <= t && std::abs(y - nodo.yPrec) <= t;
    };
    // Counts lines from 1 in key order, as SalvaTubo does when it stores them, so it names the
    // matching row. The break skips the increment: a hit on the third line leaves 3.
    std::int32_t ordineSegmento = 1;
    long record = 0;
    bool start = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (; DrawingCursor::inSection(dbc, QStringLiteral("E")) &&
           dbc.GetField(QStringLiteral("ID")).trimmed() == pipe;
         dbc.Skip(1), ++ordineSegmento) {
        x1 = DrawingCursor::field(dbc, "VX1");
        y1 = DrawingCursor::field(dbc, "VY1");
        x2 = DrawingCursor::field(dbc, "VX2");
        y2 = DrawingCursor::field(dbc, "VY2");
        start = atOldPoint(x1, y1);
        if (start || atOldPoint(x2, y2)) {
            record = dbc.RecordNumber();
            break;
        }
    }
    // Zero means that no line end was found at the old point.
    if (record == 0) {
        return false;
    }
    // Measured before the moved end is overwritten below, since the difference from the new length
    // is what the segments grow by.
    const double l0 = PlaneGeometry::Distanza(x1, y1, x2, y2);
    // The end is stored to three decimals, as a drawn pipe's are; its length is measured on them.
    const double xNuovo = formatRound(nodo.xNuovo, 3);
    const double yNuovo = formatRound(nodo.yNuovo, 3);
    (start ? x1 : x2) = xNuovo;
    (start ? y1 : y2) = yNuovo;
    const double l1 = PlaneGeometry::Distanza(x1, y1, x2, y2);

    std::vector<std::int32_t> segmenti;
    {
        Transaction transaction(job);
        job.exec(QStringLiteral("UPDATE DatiTubi SET %1 = ?, %2 = ?, Lunghezza = ? "
                                "WHERE id_grafico = ? AND OrdineSegmento = ?")
                     .arg(start ? QStringLiteral("VX1") : QStringLiteral("VX2"),
                          start ? QStringLiteral("VY1") : QStringLiteral("VY2")),
                 {xNuovo, yNuovo, l1, pipe, ordineSegmento});
        // Rows of earlier analyses name segments that are gone: only live ones are adjusted.
        Query live = job.query(
            QStringLiteral("SELECT ID_Tratto FROM DatiIDGraficiTubi AS d WHERE id_grafico = ? AND "
                           "EXISTS (SELECT 1 FROM DatiTubiCalcolo AS c WHERE c.ID_Tratto = d.ID_Tratto) "
                           "ORDER BY d.rowid"),
            {pipe});
        // The ids are collected before the updates, because the query also reads DatiTubiCalcolo,
        // the table they write to.
        while (live.next()) {
            segmenti.push_back(static_cast<std::int32_t>(live.value(0).toLongLong()));
        }
        // A segment's length is kept to two decimals, as the analysis writes it.
        for (const std::int32_t segmento : segmenti) {
            const double prima = Query::numberOf(job.scalar(
                QStringLiteral("SELECT LunghezzaTot FROM DatiTubiCalcolo WHERE ID_Tratto = ?"), {segmento}));
            // Each segment takes the whole change, negative when the pipe gets shorter. With u =
            // 100, a line going from 250 to 300 units turns 4.20 m into 4.70 m.
            job.exec(QStringLiteral("UPDATE DatiTubiCalcolo SET LunghezzaTot = ? WHERE ID_Tratto = ?"),
                     {formatRound(prima + (l1 - l0) / u, 2), segmento});
        }
        transaction.commit();
    }
    for (const std::int32_t segmento : segmenti) {
        RigheCalcolo::AggiornaAngoliReti(job, radici, segmento);
    }
    // The coordinates go to the current record, so the store is first put back on the line found
    // above.
    dbc.GoToRecord(record);
    DrawingCursor::setNumber(dbc, start ? "VX1" : "VX2", nodo.xNuovo);
    DrawingCursor::setNumber(dbc, start ? "VY1" : "VY2", nodo.yNuovo);
    return true;
}

} // namespace TubiCollegati

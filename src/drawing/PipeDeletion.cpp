/*
 * Takes pipes out of two stores that have to agree: the DatiTubi rows of the job database and the
 * E line records of a drawing database. A pipe is given by its own id or found through a node its
 * rows end on. Its lines are reached by seeking the id, marked deleted and then removed by Pack.
 * The walk along a pipe's lines needs the drawing in key order, which the caller of
 * CancellaTuboSenzaCompattare sets beforehand.
 */
#include "drawing/PipeDeletion.h"

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/PlanContext.h"
#include "platform/cad/DrawingControl.h"

#include <QSet>
#include <QStringList>
#include <vector>

namespace PipeDeletion {

int CancellaTrattoDiTubo(DrawingStore& dbc, Database& job, const QString& attacco1, const QString& attacco2) {
    QVariantList nodes;
    // Equal ids are kept once, so the count of nodes is also the count of question marks in each
    // IN list.
    for (const QString& id : {attacco1, attacco2}) {
        if (!id.isEmpty() && !nodes.contains(id)) {
            nodes << id;
        }
    }
    if (nodes.isEmpty()) {
        return 0;
    }
    const QString placeholders = nodes.size() == 1 ? QStringLiteral("?") : QStringLiteral("?, ?");
    const QString termo = QLatin1String(UnitDatabaseName);
    // Bound in the order of the question marks. With attachments A and B that is DBCTermo, A, B
    // for the start node, then DBCTermo, A, B for the end node.
    QVariantList values{termo};
    values << nodes << termo << nodes;

    struct Row {
        qint64 rowid;
        QString idGrafico;
    };
    // The rows are copied out before the loop, which deletes from the very table the query reads.
    std::vector<Row> rows;
    Query selected = job.query(QStringLiteral("SELECT rowid, id_grafico FROM DatiTubi "
                                              "WHERE (DBGraficoNodoI = ? AND id_graficoNodoI IN (%1)) "
                                              "OR (DBGraficoNodoF = ? AND id_graficoNodoF IN (%1)) "
                                              "ORDER BY rowid")
                                   .arg(placeholders),
                               values);
    while (selected.next()) {
        rows.push_back({selected.value(0).toLongLong(), selected.text(QStringLiteral("id_grafico"))});
    }

    QSet<QString> pipes;
    for (const Row& row : rows) {
        job.exec(QStringLiteral("DELETE FROM DatiTubiCalcolo WHERE id_grafico = ?"), {row.idGrafico});
        // One line entity per row: the rows of a pipe and its lines are as many. A row without a drawing
        // id has no line; seeking the bare section letter would find the plan's first entity.
        if (!row.idGrafico.isEmpty()) {
            dbc.Seek(QStringLiteral("E") + row.idGrafico);
        }
        if (!row.idGrafico.isEmpty() && dbc.Found()) {
            dbc.DeleteRecord();
            dbc.Pack();
        }
        // Deleting by rowid takes just this row, so another selected row of the same pipe still
        // gets its turn to remove a line.
        job.exec(QStringLiteral("DELETE FROM DatiTubi WHERE rowid = ?"), {row.rowid});
        pipes.insert(row.idGrafico);
    }
    return static_cast<int>(pipes.size());
}

void CancellaTuboSenzaCompattare(DrawingStore& dbc, Database& job, const QString& idTubo) {
    const QString id = idTubo.trimmed();
    // The rows go before the seek, so they are removed even when the drawing has no line with this
    // id.
    job.exec(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {id});
    if (!DrawingCursor::seekEntity(dbc, id)) {
        return;
    }
    while (DrawingCursor::inSection(dbc, QStringLiteral("E")) &&
           dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
        dbc.DeleteRecord();
        dbc.Skip(1);
    }
}

bool CancellaTuboUSP(DrawingStore& dbc, Database& job, const QString& idNodo, const QString& database) {
    const QString nodo = idNodo.trimmed();
    if (nodo.isEmpty()) {
        return false;
    }
    const QString idTubo =
        job.scalar(QStringLiteral("SELECT id_grafico FROM DatiTubi "
                                  "WHERE (id_graficoNodoI = ? AND DBGraficoNodoI = ?) "
                                  "OR (id_graficoNodoF = ? AND DBGraficoNodoF = ?) ORDER BY rowid LIMIT 1"),
                   {nodo, database, nodo, database})
            .toString()
            .trimmed();
    // A pipe's lines are consecutive in key order, which the deletion walks.
    dbc.UseKeyOrder();
    // Both tests come before the first deletion, so a false return leaves rows and lines as they
    // were.
    if (idTubo.isEmpty() || !DrawingCursor::seekEntity(dbc, idTubo)) {
        return false;
    }
    CancellaTuboSenzaCompattare(dbc, job, idTubo);
    dbc.Pack();
    return true;
}

void CancellaTubo(PlanContext& ctx, const QString& path, const QString& jobPath, const QString& idTubo,
                  bool ridisegna) {
    const std::shared_ptr<Database> job = JobDatabase::open(jobPath);
    Transaction transaction(*job);
    DrawingCursor::OpenDatabase open(ctx.dbc, path);
    ctx.dbc.UseKeyOrder();
    CancellaTuboSenzaCompattare(ctx.dbc, *job, idTubo);
    ctx.dbc.Pack();
    transaction.commit();
    open.close();
    if (ridisegna) {
        DrawingRecords::CancellaCroce(ctx.dbc, ctx.NomeDBGraficoAPP, false);
    }
}

} // namespace PipeDeletion

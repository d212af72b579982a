#pragma once

#include "core/Database.h"
#include "drawing/PlanContext.h"
#include "platform/cad/DrawingRecord.h"
#include "support/PlanFixture.h"

#include <QPointF>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The plan of a new job (job database from the schema, the drawing databases the window makes), on
// which pipes are drawn and stored as the pipe commands leave them: LINE entities of one id in drawing
// order, one DatiTubi row per segment carrying the pipe's kind and end nodes.
class PipeTest : public ::testing::Test, protected PlanFixture {
protected:
    PipeTest() : PlanFixture(Lavoro::Schema) {}

    struct Riga {
        QString id;
        int tipologia, ordineTubo, ordineSegmento;
        double vx1, vy1, vx2, vy2, lunghezza;
        QString idNodoI, dbNodoI;
        int tipoNodoI;
        QString idNodoF, dbNodoF;
        int tipoNodoF;
    };

    // A new job, in place of the one before (cases of a table each start afresh).
    void nuovoLavoro() {
        PlanFixture::nuovoLavoro();
        job = piano.database();
        jobPath = piano.percorsi().NomeFileLavoro;
    }

    // Draws a pipe through the points on the layer and, unless told not to, stores its rows as
    // pipe number `ordine` (the next one when 0), from the boiler room "C1" to a free point.
    QString tubo(const char* layer, std::vector<QPointF> punti, bool righe = true, int ordine = 0,
                 QString id = {}) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QLatin1String(layer));
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            dbc.AddLine(id, punti[i].x(), punti[i].y(), punti[i + 1].x(), punti[i + 1].y());
            id = dbc.CurrentId().trimmed();
        }
        dbc.OpenDrawingDb(QString());
        if (righe) {
            if (ordine == 0) {
                ordine = job->scalar(QStringLiteral("SELECT IFNULL(MAX(OrdineTubo), 0) + 1 FROM DatiTubi"))
                             .toInt();
            }
            for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
                job->exec(
                    QStringLiteral("INSERT INTO DatiTubi (id_grafico, Tipologia, OrdineTubo, OrdineSegmento, "
                                   "VX1, VY1, VX2, VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, "
                                   "TipoNodoI, id_graficoNodoF, DBGraficoNodoF, TipoNodoF) "
                                   "VALUES (?, 2, ?, ?, ?, ?, ?, ?, 0, 'C1', 'DBCMain', 4, '-1', '*', 1)"),
                    {id, ordine, static_cast<int>(i + 1), punti[i].x(), punti[i].y(), punti[i + 1].x(),
                     punti[i + 1].y()});
            }
        }
        return id;
    }

    std::vector<Riga> righe(const QString& id) {
        std::vector<Riga> result;
        Query q =
            job->query(QStringLiteral("SELECT * FROM DatiTubi WHERE id_grafico = ? ORDER BY rowid"), {id});
        while (q.next()) {
            result.push_back(
                {q.text(QStringLiteral("id_grafico")),
                 static_cast<int>(q.number(QStringLiteral("Tipologia"))),
                 static_cast<int>(q.number(QStringLiteral("OrdineTubo"))),
                 static_cast<int>(q.number(QStringLiteral("OrdineSegmento"))),
                 q.number(QStringLiteral("VX1")), q.number(QStringLiteral("VY1")),
                 q.number(QStringLiteral("VX2")), q.number(QStringLiteral("VY2")),
                 q.number(QStringLiteral("Lunghezza")), q.text(QStringLiteral("id_graficoNodoI")),
                 q.text(QStringLiteral("DBGraficoNodoI")),
                 static_cast<int>(q.number(QStringLiteral("TipoNodoI"))),
                 q.text(QStringLiteral("id_graficoNodoF")), q.text(QStringLiteral("DBGraficoNodoF")),
                 static_cast<int>(q.number(QStringLiteral("TipoNodoF")))});
        }
        return result;
    }

    // The lines of an id in key order, each as "x1 y1 x2 y2 layer".
    QStringList linee(const QString& id) {
        QStringList result;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        dbc.Seek(QStringLiteral("E") + id);
        for (; dbc.Found() && !dbc.Eof() && dbc.GetField(QStringLiteral("ID")).trimmed() == id &&
               dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("E");
             dbc.Skip(1)) {
            result << QStringLiteral("%1 %2 %3 %4")
                          .arg(dbc.GetField(QStringLiteral("VX1")), dbc.GetField(QStringLiteral("VY1")),
                               dbc.GetField(QStringLiteral("VX2")), dbc.GetField(QStringLiteral("VY2")));
        }
        dbc.OpenDrawingDb(QString());
        return result;
    }

    // Every record of the main drawing database in key order, every field: what an undone change must
    // leave as it found.
    QStringList disegno() {
        QStringList result;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        for (; !dbc.Eof(); dbc.Skip(1)) {
            QStringList fields;
            for (const DrawingFieldSpec& spec : DrawingFields) {
                fields << dbc.GetField(QLatin1String(spec.name));
            }
            result << fields.join(QLatin1Char('|'));
        }
        dbc.OpenDrawingDb(QString());
        return result;
    }

    // The rows of a query, each its fields joined by '|'.
    QStringList righeDi(const QString& sql, const QVariantList& values = {}) {
        QStringList result;
        Query q = job->query(sql, values);
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i) {
                fields << q.value(i).toString();
            }
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }

    // Every DatiTubi row in stored order, every field.
    QStringList tabella() { return righeDi(QStringLiteral("SELECT * FROM DatiTubi ORDER BY rowid")); }

    // The pipe ids of the main database's lines, each once, in key order.
    QStringList idLinee() {
        QStringList result;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        dbc.Seek(QStringLiteral("E"));
        for (; dbc.Found() && !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("E");
             dbc.Skip(1)) {
            const QString id = dbc.GetField(QStringLiteral("ID")).trimmed();
            if (!result.contains(id)) {
                result << id;
            }
        }
        dbc.OpenDrawingDb(QString());
        return result;
    }

    std::shared_ptr<Database> job = piano.database();
    QString jobPath = piano.percorsi().NomeFileLavoro;
    PlanContext& ctx = piano.contesto();
};

/*
 * Reads, tests, erases and stores the drawn units of one group through their DatiGraficiVentilari
 * rows. The list UnitaDelGruppo builds drives the erase and has the form the pipe test takes. The
 * erase works on two drawing databases in turn through the plan's one dbc, so the unit-heater
 * drawing is closed before the main drawing is opened. Row changes in the job sit inside a
 * transaction and count only once commit is reached.
 */
#include "drawing/ApparecchiDisegnati.h"

#include "core/Database.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PipeDeletion.h"
#include "drawing/PlanContext.h"
#include "platform/cad/DrawingControl.h"

namespace ApparecchiDisegnati {

using namespace DrawingCursor;

namespace {

// Removes the entities of the first layer of the unit-heater drawing described by the zone's id.
void cancellaEntitaZona(DrawingStore& dbc, const QString& path, const QString& idGraficoZona) {
    OpenDatabase aperto(dbc, path);
    // Both scans below stop at the first record outside their section, so they rely on an order
    // that keeps each section's records together.
    dbc.UseKeyOrder();
    const QString zona = idGraficoZona.trimmed();
    QString layer;
    bool trovato = false;
    dbc.Seek(QStringLiteral("L"));
    while (inSection(dbc, QStringLiteral("L"))) {
        if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == zona) {
            layer = dbc.GetField(QStringLiteral("ID")).trimmed();
            trovato = true;
            break;
        }
        dbc.Skip(1);
    }
    // Entities refer to their layer by ID, not by description, hence the first pass to turn the
    // zone's id into a layer ID. Without a match no entity is deleted.
    if (trovato) {
        dbc.Seek(QStringLiteral("E"));
        while (inSection(dbc, QStringLiteral("E"))) {
            if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == layer) {
                dbc.DeleteRecord();
            }
            dbc.Skip(1);
        }
    }
    dbc.Pack();
    aperto.close();
}

} // namespace

std::vector<UnitaDisegnata> UnitaDelGruppo(Database& job, qint64 idTermo) {
    std::vector<UnitaDisegnata> unita;
    // The rows are copied out in full, so the query is finished before the erase starts deleting
    // from the same table.
    Query righe = job.query(QStringLiteral("SELECT rowid, id_graficoAttacco1, id_graficoAttacco2 "
                                           "FROM DatiGraficiVentilari WHERE ID_Ventilaro = ? ORDER BY rowid"),
                            {idTermo});
    while (righe.next()) {
        unita.push_back({righe.value(0).toLongLong(), righe.text(QStringLiteral("id_graficoAttacco1")),
                         righe.text(QStringLiteral("id_graficoAttacco2"))});
    }
    return unita;
}

bool EsistonoTubazioniCollegate(Database& job, const std::vector<UnitaDisegnata>& unita) {
    const QString termo = QLatin1String(PipeDeletion::UnitDatabaseName);
    // A node is its id in its own drawing: the main drawing's pipes count their ids apart from the
    // units' attachments, so an id alone may name a pipe.
    const auto collegato = [&](const QString& id) {
        // One row is enough, so the search stops at the first pipe found at either end; a valid
        // scalar means there was one.
        return job
            .scalar(
                QStringLiteral("SELECT 1 FROM DatiTubi WHERE (id_graficoNodoI = ? AND DBGraficoNodoI = ?) "
                               "OR (id_graficoNodoF = ? AND DBGraficoNodoF = ?) LIMIT 1"),
                {id, termo, id, termo})
            .isValid();
    };
    for (const UnitaDisegnata& u : unita) {
        if (collegato(u.attacco1) || (!u.attacco2.isEmpty() && collegato(u.attacco2))) {
            return true;
        }
    }
    return false;
}

Cancellazione CancellaApparecchiDisegnati(PlanContext& piano, Database& job, qint64 idTermo,
                                          const QString& idGraficoZona) {
    Cancellazione esito;
    const std::vector<UnitaDisegnata> unita = UnitaDelGruppo(job, idTermo);
    if (unita.empty()) {
        return esito;
    }
    esito.eseguita = true;
    cancellaEntitaZona(piano.dbc, piano.NomeDBGraficoTERMO, idGraficoZona);

    // Pipe records already removed stay removed if a later step fails: the drawing cannot take them back.
    OpenDatabase principale(piano.dbc, piano.NomeDBGraficoMAIN);
    // Declared after the open drawing, so when an exception unwinds the function the transaction
    // is destroyed first and the main drawing second.
    Transaction transazione(job);
    for (const UnitaDisegnata& u : unita) {
        // The pipes are found through the attachment ids already held in memory; the row then goes
        // by rowid, which leaves the group's other units to their own turn.
        esito.tubi += PipeDeletion::CancellaTrattoDiTubo(piano.dbc, job, u.attacco1, u.attacco2);
        job.exec(QStringLiteral("DELETE FROM DatiGraficiVentilari WHERE rowid = ?"), {u.rowid});
    }
    transazione.commit();
    principale.close();
    return esito;
}

void SalvaApparecchiDisegnati(Database& job, qint64 idTermo, const QVariant& idZona,
                              const QString& idGraficoZona, const QString& blockName,
                              const UnitaNuove& unita) {
    Transaction transazione(job);
    // The apparecchio list sets the number of rows. The other lists are read with at(), so a
    // shorter one throws before the commit, while surplus entries in a longer one are ignored.
    for (std::size_t i = 0; i < unita.apparecchio.size(); ++i) {
        job.exec(
            QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, ID_Zona, id_graficoVentilaro, "
                           "id_graficoAttacco1, id_graficoAttacco2, id_graficoTesto, id_graficoZona, "
                           "NumeroVentilaro, NumeroVentilaroSuDisegno, BlockName) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {idTermo, idZona, unita.apparecchio[i], unita.attacco1.at(i), unita.attacco2.at(i),
             unita.testo.at(i), idGraficoZona, static_cast<int>(unita.numero.at(i)), unita.etichetta.at(i),
             blockName});
    }
    transazione.commit();
}

} // namespace ApparecchiDisegnati

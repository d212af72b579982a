/*
 * Writes a network tree as job rows, and clears those rows and the plan's node numbers again.
 * CreaTrattiCalcolo puts into each segment the key its row received, and the rest hangs on that
 * key: children store it as their parent, pipe rows refer to it, and AggiornaAngoliReti looks a
 * segment up by it. A tree therefore has to be written before its bends can be recounted by key.
 * Job rows change inside transactions, the drawing outside them.
 */
#include "network/RigheCalcolo.h"

#include "core/Database.h"
#include "drawing/DrawingCursor.h"
#include "network/DatiPompa.h"
#include "network/core/RigaCalcolo.h"
#include "network/core/TrattoRete.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTable.h"

#include <QStringList>
#include <vector>

namespace RigheCalcolo {

namespace {

QString text(const DrawingStore& dbc, const char* name) {
    return dbc.GetField(QLatin1String(name)).trimmed();
}

// The number of the first layer (key order) with that name; empty when none.
QString layerNumber(DrawingStore& dbc, const QString& name) {
    dbc.Seek(QStringLiteral("L"));
    for (; DrawingCursor::inSection(dbc, QStringLiteral("L")); dbc.Skip(1)) {
        if (text(dbc, "DESCR") == name) {
            return text(dbc, "ID");
        }
    }
    return {};
}

// Marks every text of those layers deleted, in one pass over the entities read in place.
void deleteTexts(DrawingStore& dbc, const QStringList& layers) {
    // Layer numbers are kept as UTF-8 bytes so that they compare directly with the fields viewed
    // in place.
    QList<QByteArray> numbers;
    for (const QString& layer : layers) {
        const QString number = layerNumber(dbc, layer);
        if (!number.isEmpty()) {
            numbers << number.toUtf8();
        }
    }
    if (numbers.isEmpty()) {
        return;
    }
    const DrawingTable& table = *dbc.table();
    std::vector<DrawingTable::RecNo> texts;
    const auto [first, last] = table.sectionRange(DrawingSection::Entity);
    for (std::size_t pos = first; pos < last; ++pos) {
        const DrawingTable::RecNo rec = table.atPosition(pos);
        // DESCR is tested by its beginning, so what follows TEXT does not matter. The layer must
        // match in full: layer 1 does not take the texts of layer 12.
        if (table.fieldView(rec, DrawingField::Descr).trimmed().startsWith("TEXT") &&
            numbers.contains(table.fieldView(rec, DrawingField::Layer).trimmed())) {
            texts.push_back(rec);
        }
    }
    // Deleting works on the current record, so the matches are gathered first and the section is
    // not walked while records change.
    for (const DrawingTable::RecNo rec : texts) {
        dbc.setCurrentRecord(rec);
        dbc.DeleteRecord();
    }
}

} // namespace

void CancellaAnalisiPrecedente(DrawingStore& dbc, const QString& mainPath, Database& job) {
    Transaction transaction(job);
    job.exec(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
    job.exec(QStringLiteral("DELETE FROM StampaDPBilanciamento"));
    DatiPompa::CancellaDatiPompa(job);
    transaction.commit();
    // Runs after the commit: if the drawing fails here, the rows are already gone while the old
    // numbers may still be on the plan.
    CancellaNumeriRete(dbc, mainPath);
}

void CancellaNumeriRete(DrawingStore& dbc, const QString& mainPath) {
    DrawingCursor::OpenDatabase open(dbc, mainPath);
    dbc.UseKeyOrder();
    deleteTexts(dbc, {QStringLiteral("NUMERIANDATA"), QStringLiteral("NUMERIRITORNO")});
    // The records were only marked as deleted; packing takes them out of the table.
    dbc.Pack();
    open.close();
}

void CreaTrattiCalcolo(Database& job, TrattiDalNodo& radice) {
    if (radice.Count() == 0) {
        return;
    }
    Transaction transaction(job);
    Statement riga =
        job.prepare(QStringLiteral("INSERT INTO DatiTubiCalcolo (TipoEstremo, IDEstremo, IDUnivoco, "
                                   "TipoDiRete, ID_TrattoPADRE, LunghezzaTot, "
                                   "AltreCurve, CurveCalcolate, Nodi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement tubo =
        job.prepare(QStringLiteral("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (?, ?)"));
    // Both bounds of the id list are included. The segment's ID_Tratto must already hold its new
    // key when this is called.
    const auto scriviTubi = [&tubo](const TrattoRete& t) {
        for (std::int32_t i = t.PrimoIDGrafico(); i <= t.UltimoIDGrafico(); ++i) {
            tubo.run(t.ID_Tratto, t.GetIDGrafico(i));
        }
    };

    // A collection being written: its next segment, and the segment it leaves (whose pipes are written
    // once its whole subtree is).
    struct Livello {
        TrattiDalNodo::iterator at, end;
        TrattoRete* padre;
    };
    // The bottom level has no parent, which gives its segments -1 and leaves no pipes to write
    // when it ends. With a root holding A, and A holding B and C, the segment rows go in as A, B,
    // C and the pipe rows as B, C, A.
    std::vector<Livello> pila{{radice.begin(), radice.end(), nullptr}};
    while (!pila.empty()) {
        if (pila.back().at == pila.back().end) {
            TrattoRete* padre = pila.back().padre;
            pila.pop_back();
            if (padre) {
                scriviTubi(*padre);
            }
            continue;
        }
        TrattoRete& t = *pila.back().at;
        // Moved on before the children are pushed, so this level resumes at the next sibling once
        // they are done.
        ++pila.back().at;
        const std::int32_t idPadre = pila.back().padre ? pila.back().padre->ID_Tratto : -1;
        const RigaCalcolo r = rigaCalcolo(t, idPadre);
        // The kinds go in as whole numbers: their INTEGER columns store the text of a whole number,
        // which a short is bound as, as that same number.
        riga.run(int(r.TipoEstremo), r.IDEstremo, r.IDUnivoco, int(r.TipoDiRete), r.ID_TrattoPADRE,
                 r.LunghezzaTot, r.AltreCurve, r.CurveCalcolate, r.Nodi);
        // The key is stored before the children are pushed and before the pipe rows are written,
        // since both read it from the segment.
        t.ID_Tratto = static_cast<std::int32_t>(riga.lastInsertId());
        t.ID_TrattoPadre = idPadre;
        // A segment flagged TrattoTerminale is written as a leaf even if it holds a collection,
        // and so is one whose collection is null or empty.
        if (!t.TrattoTerminale && t.TrattiAValle && t.TrattiAValle->Count() > 0) {
            pila.push_back({t.TrattiAValle->begin(), t.TrattiAValle->end(), &t});
        } else {
            scriviTubi(t);
        }
    }
    transaction.commit();
}

void AzzeraAnalisiReti(Database& job) {
    Transaction transaction(job);
    job.exec(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
    job.exec(QStringLiteral("DELETE FROM DatiAnalisiReti"));
    job.exec(QStringLiteral("DELETE FROM StampaDPBilanciamento"));
    DatiPompa::CancellaDatiPompa(job);
    transaction.commit();
}

void NuoveRadici(RadiciRete& radici) {
    // The assignment frees the old tree, so no pointer or iterator into it may be used afterwards.
    for (auto& radice : radici) {
        radice = std::make_unique<TrattiDalNodo>();
    }
}

bool AggiornaAngoliReti(Database& job, const RadiciRete& radici, std::int32_t idTratto) {
    // Handed to the recount, which asks for lines by pipe id. The table is read at each call, so
    // the bends follow the pipes as they are stored now; a pipe without rows gives an empty list.
    const LineeDelTubo linee = [&job](const QString& idGrafico) {
        std::vector<LineaTubo> result;
        Query q = job.query(QStringLiteral("SELECT VX1, VY1, VX2, VY2 FROM DatiTubi WHERE id_grafico = ? "
                                           "ORDER BY OrdineSegmento, rowid"),
                            {idGrafico});
        while (q.next()) {
            result.push_back({q.number(QStringLiteral("VX1")), q.number(QStringLiteral("VY1")),
                              q.number(QStringLiteral("VX2")), q.number(QStringLiteral("VY2"))});
        }
        return result;
    };
    // A root that is still null is passed over. No row is written here: the new count stays in the
    // tree.
    for (const auto& radice : radici) {
        if (radice && radice->RicalcolaAngoliTubazione(idTratto, linee)) {
            return true;
        }
    }
    return false;
}

} // namespace RigheCalcolo

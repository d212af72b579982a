#pragma once

#include "core/Database.h"
#include "network/AnalisiReti.h"
#include "network/RigheCalcolo.h"
#include "network/core/TrattoRete.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTableCache.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// What a job must agree on after a network command, however the command ended (a kill, a failure):
// the pipe lines on the plan and the pipe rows, the node numbers and the analysis rows, the saved trees
// and the calculation rows, the units' symbols and their rows. The drawing is read from its files, as a
// reopened job reads it.
namespace CoerenzaLavoro {

// The layer numbers of the main drawing by name, and each entity's (layer name, DESCR, ID, TEXT).
struct EntitaPiano {
    QString strato, descrizione, id, testo;
};
inline std::vector<EntitaPiano> entitaDalFile(const QString& main) {
    DrawingTableCache::instance().discard(main);
    DrawingStore reader;
    reader.OpenDrawingDbForReading(main);
    reader.UseKeyOrder();
    QHash<QString, QString> strati;
    for (reader.Seek(QStringLiteral("L")); !reader.Eof() && reader.GetField(QStringLiteral("SECTION")) == "L";
         reader.Skip()) {
        strati.insert(reader.GetField(QStringLiteral("ID")).trimmed(),
                      reader.GetField(QStringLiteral("DESCR")).trimmed());
    }
    std::vector<EntitaPiano> entita;
    for (reader.Seek(QStringLiteral("E")); !reader.Eof() && reader.GetField(QStringLiteral("SECTION")) == "E";
         reader.Skip()) {
        entita.push_back({strati.value(reader.GetField(QStringLiteral("LAYER")).trimmed()),
                          reader.GetField(QStringLiteral("DESCR")).trimmed(),
                          reader.GetField(QStringLiteral("ID")).trimmed(),
                          reader.GetField(QStringLiteral("TEXT")).trimmed()});
    }
    reader.OpenDrawingDb(QString());
    DrawingTableCache::instance().discard(main);
    return entita;
}

// The texts on a numbers layer of the main drawing, sorted.
inline QStringList numeriSulPiano(const QString& main, const char* strato) {
    QStringList numeri;
    for (const EntitaPiano& e : entitaDalFile(main)) {
        if (e.strato == QLatin1String(strato) && e.descrizione.startsWith(QLatin1String("TEXT"))) {
            numeri << e.testo;
        }
    }
    numeri.sort();
    return numeri;
}

// The node numbers the analysis rows of a network (2 supply, 3 return) put on the plan, sorted: the
// boiler room's 1 once, and the far node of every segment that ends at no unit.
inline QStringList numeriDelleRighe(Database& db, int rete) {
    QStringList numeri;
    Query q = db.query(QStringLiteral("SELECT Nodi, TipoEstremo FROM DatiTubiCalcolo WHERE TipoDiRete = ?"),
                       {rete});
    while (q.next()) {
        if (numeri.isEmpty()) {
            numeri << QStringLiteral("1");
        }
        if (q.value(1).toInt() == -1) {
            numeri << q.value(0).toString().section(QStringLiteral(" - "), 1).trimmed();
        }
    }
    numeri.sort();
    return numeri;
}

// The ids of the pipe lines on the plan (lines on the three pipe layers) and of the pipe rows.
inline QSet<QString> lineeDeiTubi(const QString& main) {
    QSet<QString> ids;
    for (const EntitaPiano& e : entitaDalFile(main)) {
        if (e.descrizione.startsWith(QLatin1String("LINE")) &&
            (e.strato == QLatin1String("ANDATARITORNO") || e.strato == QLatin1String("ANDATA") ||
             e.strato == QLatin1String("RITORNO"))) {
            ids.insert(e.id);
        }
    }
    return ids;
}
inline QSet<QString> righeDeiTubi(Database& db) {
    QSet<QString> ids;
    for (Query q = db.query(QStringLiteral("SELECT id_grafico FROM DatiTubi")); q.next();) {
        ids.insert(q.value(0).toString().trimmed());
    }
    return ids;
}

// The unit drawing against the rows of its units: "row <id>" for an id a unit-heater or door-unit row
// names (symbol, attachments, label) that the drawing lacks, "entity <id>" for an entity of the drawing
// that no such row names, "pipe end <id>" for a pipe row ending on the unit drawing where it has no
// entity.
inline QStringList unitaSenzaDisegno(Database& db, const QString& termo) {
    QSet<QString> disegnate;
    for (const EntitaPiano& e : entitaDalFile(termo)) {
        disegnate.insert(e.id);
    }
    QSet<QString> nominate;
    QStringList diverse;
    for (Query q = db.query(QStringLiteral(
             "SELECT id_graficoVentilaro, id_graficoAttacco1, id_graficoAttacco2, id_graficoTesto FROM "
             "DatiGraficiVentilari UNION ALL SELECT id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
             "id_graficoTesto FROM DatiUSP"));
         q.next();) {
        for (int c = 0; c < 4; ++c) {
            const QString id = q.value(c).toString().trimmed();
            if (id.isEmpty()) {
                continue;
            }
            nominate.insert(id);
            if (!disegnate.contains(id)) {
                diverse << QStringLiteral("row ") + id;
            }
        }
    }
    for (const QString& id : disegnate) {
        if (!nominate.contains(id)) {
            diverse << QStringLiteral("entity ") + id;
        }
    }
    for (Query q = db.query(QStringLiteral("SELECT id_graficoNodoI FROM DatiTubi WHERE DBGraficoNodoI = "
                                           "'DBCTermo' UNION ALL SELECT id_graficoNodoF FROM DatiTubi WHERE "
                                           "DBGraficoNodoF = 'DBCTermo'"));
         q.next();) {
        if (!disegnate.contains(q.value(0).toString().trimmed())) {
            diverse << QStringLiteral("pipe end ") + q.value(0).toString().trimmed();
        }
    }
    diverse.sort();
    return diverse;
}

// Every calculation row's sized values against the saved tree's segment with its key: "key: row …,
// tree …" where they differ, or where a row or a segment has no partner. A row never sized reads 0, as
// a segment never sized gives its drop and velocity.
inline QStringList righeDiverseDagliAlberi(Database& db) {
    RigheCalcolo::RadiciRete radici;
    RigheCalcolo::NuoveRadici(radici);
    AnalisiReti::Carica(db, {radici[0].get(), radici[1].get(), radici[2].get()});
    QHash<std::int32_t, RisultatiTratto> alberi;
    for (const auto& radice : radici) {
        std::vector<RisultatiTratto> righe;
        for (const TrattoRete& t : *radice) {
            t.Salvadati(righe);
        }
        for (const RisultatiTratto& r : righe) {
            alberi.insert(r.ID_Tratto, r);
        }
    }
    QStringList diverse;
    Query q = db.query(QStringLiteral("SELECT ID_Tratto, DPTubo, Velocita FROM DatiTubiCalcolo"));
    while (q.next()) {
        const std::int32_t id = q.value(0).toInt();
        const double dp = Query::numberOf(q.value(1)), v = Query::numberOf(q.value(2));
        const auto albero = alberi.constFind(id);
        if (albero == alberi.constEnd()) {
            diverse << QStringLiteral("row %1 has no segment").arg(id);
        } else if (albero->DPTubo != dp || albero->Velocita != v) {
            diverse << QStringLiteral("%1: row %2 %3, tree %4 %5")
                           .arg(id)
                           .arg(dp)
                           .arg(v)
                           .arg(albero->DPTubo)
                           .arg(albero->Velocita);
        }
        alberi.remove(id);
    }
    for (const std::int32_t id : alberi.keys()) {
        diverse << QStringLiteral("segment %1 has no row").arg(id);
    }
    return diverse;
}

} // namespace CoerenzaLavoro

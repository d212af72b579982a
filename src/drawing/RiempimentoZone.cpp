/*
 * Rewrites the fill code stored in the drawing records of zones. Each public operation selects
 * work area 1, opens the drawing at pathMain, seeks the key "E" plus the id, passes a found record
 * to scriviCodice, then packs and closes by opening an empty path. scriviCodice names no record
 * itself: it writes to the one the last Seek reached, so it must run only after Found succeeds.
 */
#include "drawing/RiempimentoZone.h"

#include "core/TestiFissi.h"
#include "core/UserInterface.h"
#include "platform/cad/DrawingStore.h"

namespace RiempimentoZone {
namespace {

void scriviCodice(DrawingStore& dbc, const QString& codice) {
    // The kind word padded to ten characters, then its parameter: how every entity names its kind.
    dbc.SetField(QStringLiteral("DESCR"), QStringLiteral("POLYGON   ") + codice);
    dbc.SetField(QStringLiteral("ELINE"), QStringLiteral("256"));
    dbc.SetField(QStringLiteral("TEXT"), QString());
}

} // namespace

void ImpostaCodiceZone(DrawingStore& dbc, const QString& pathMain, const QStringList& idZone,
                       const QString& codice) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(pathMain);
    for (const QString& id : idZone) {
        dbc.Seek(QStringLiteral("E") + id);
        if (!dbc.Found()) {
            continue;
        }
        // Only the kind word is compared, so "POLYGON   1" and "POLYGON   7" both match whatever
        // code they carry.
        if (dbc.GetField(QStringLiteral("DESCR")).left(7) == QLatin1String("POLYGON")) {
            scriviCodice(dbc, codice);
        } else {
            // One box for each such id, shown while the drawing is still open and before the
            // remaining ids are handled.
            messageBox(TestiFissi::ZonaNonPoligono);
        }
    }
    dbc.Pack();
    dbc.OpenDrawingDb(QString());
}

void EvidenziaZona(DrawingStore& dbc, const QString& pathMain, const QString& precedente,
                   const std::optional<QString>& nuovo) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(pathMain);
    const auto riscrivi = [&dbc](const QString& id, const QString& codice) {
        // A zone row without a drawing id names no polygon (a bare "E" key would find another entity).
        if (id.isEmpty()) {
            return;
        }
        dbc.Seek(QStringLiteral("E") + id);
        if (dbc.Found()) {
            scriviCodice(dbc, codice);
        }
    };
    // The old zone goes first: when both ids are the same, the second rewrite wins and the zone
    // ends filled.
    riscrivi(precedente, CodiceContorno);
    if (nuovo) {
        riscrivi(*nuovo, CodicePieno);
    }
    dbc.Pack();
    dbc.OpenDrawingDb(QString());
}

void ImpostaCodiceZona(DrawingStore& dbc, const QString& pathMain, const QString& idZona,
                       const QString& codice) {
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(pathMain);
    dbc.Seek(QStringLiteral("E") + idZona);
    if (dbc.Found()) {
        scriviCodice(dbc, codice);
    }
    dbc.Pack();
    dbc.OpenDrawingDb(QString());
}

} // namespace RiempimentoZone

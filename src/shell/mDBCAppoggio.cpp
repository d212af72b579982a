/*
 * Carries out the drawing steps of a job's conversion through the single control DBC. As that
 * holds one database at a time, each step opens what it needs and the order of the openings
 * matters. The search only reads block ids from the plan, while the conversion adds the same layer
 * and symbol to two databases in turn.
 */
#include "shell/mDBCAppoggio.h"

#include "core/JobFiles.h"
#include "drawing/GeometriaBlocchi.h"
#include "platform/cad/DrawingTableCache.h"

mDBCAppoggio::mDBCAppoggio() = default;
mDBCAppoggio::~mDBCAppoggio() = default;

modConversione::IdBlocchi mDBCAppoggio::CercaIDBlocchi(const QString& cartella) {
    modConversione::IdBlocchi id;
    DBC.OpenDrawingDb(JobFiles::drawingBasePath(cartella, QStringLiteral("DBCMain")));
    DBC.Seek(QStringLiteral("N"));
    // The walk ends at the first record of another section, so it relies on the N records standing
    // together.
    while (DBC.GetField(QStringLiteral("SECTION")) == QLatin1String("N") && !DBC.Eof()) {
        const QString nome = DBC.GetField(QStringLiteral("DESCR")).trimmed();
        if (nome == QLatin1String("CENTRALE")) {
            id.centrale = DBC.GetField(QStringLiteral("ID")).trimmed();
        } else if (nome == QLatin1String("PILASTRO")) {
            id.pilastro = DBC.GetField(QStringLiteral("ID")).trimmed();
        }
        DBC.Skip(1);
    }
    DBC.OpenDrawingDb(QString());
    return id;
}

void mDBCAppoggio::aggiungiBloccoUSP() {
    // The layer of the air-flow lines.
    DBC.DefineLayer(QStringLiteral("LineeVentilari"), 7, 1);
    GeometriaBlocchi::DefinisciSimbolo(DBC, GeometriaBlocchi::VentorUSP());
}

QString mDBCAppoggio::ConvertiDatabase(const QString& cartella) {
    DBC.OpenDrawingDb(JobFiles::drawingBasePath(cartella, QStringLiteral("DBCTermo")));
    aggiungiBloccoUSP();
    // The id must be read here, while DBCTermo is still the open database; after the next opening
    // DBC works on DBCAppoggio, whose block is added separately.
    const QString id = DBC.CurrentId().trimmed();
    // Opening the working database writes and closes DBCTermo.
    DBC.OpenDrawingDb(JobFiles::drawingBasePath(cartella, QStringLiteral("DBCAppoggio")));
    aggiungiBloccoUSP();
    DBC.OpenDrawingDb(QString());
    return id;
}

void mDBCAppoggio::Dimentica(const QString& cartella) {
    // Dropped from memory first, so closing the control writes nothing over the files put back.
    for (const QString& nome : JobFiles::drawingDatabaseNames()) {
        DrawingTableCache::instance().discard(JobFiles::drawingBasePath(cartella, nome));
    }
    DBC.OpenDrawingDb(QString());
}

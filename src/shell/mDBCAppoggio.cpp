#include "shell/mDBCAppoggio.h"

#include "core/JobFiles.h"
#include "platform/cad/DrawingTableCache.h"

mDBCAppoggio::mDBCAppoggio() = default;
mDBCAppoggio::~mDBCAppoggio() = default;

modConversione::IdBlocchi mDBCAppoggio::CercaIDBlocchi(const QString& cartella) {
    modConversione::IdBlocchi id;
    DBC.OpenDrawingDb(JobFiles::drawingBasePath(cartella, QStringLiteral("DBCMain")));
    DBC.Seek(QStringLiteral("N"));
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
    DBC.SetCurrentLayer(QStringLiteral("0"));
    DBC.BeginBlock(QStringLiteral("VENTILAROSBP"));
    // The unit: a square of 1 m centred on the insertion point (the block is drawn in metres and
    // inserted at the scale of the drawing units per metre).
    DBC.AddLine(QString(), -0.5, -0.5, 0.5, -0.5);
    DBC.AddLine(QString(), 0.5, -0.5, 0.5, 0.5);
    DBC.AddLine(QString(), 0.5, 0.5, -0.5, 0.5);
    DBC.AddLine(QString(), -0.5, 0.5, -0.5, -0.5);
    // Three air-flow lines on each side.
    DBC.SetCurrentLayer(QStringLiteral("LineeVentilari"));
    DBC.AddLine(QString(), 0.6, -0.3, 1.1, -0.3);
    DBC.AddLine(QString(), -0.6, -0.3, -1.1, -0.3);
    DBC.AddLine(QString(), 0.6, 0, 1.1, 0);
    DBC.AddLine(QString(), -0.6, 0, -1.1, 0);
    DBC.AddLine(QString(), 0.6, 0.3, 1.1, 0.3);
    DBC.AddLine(QString(), -0.6, 0.3, -1.1, 0.3);
    DBC.EndBlock();
}

QString mDBCAppoggio::ConvertiDatabase(const QString& cartella) {
    DBC.OpenDrawingDb(JobFiles::drawingBasePath(cartella, QStringLiteral("DBCTermo")));
    aggiungiBloccoUSP();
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

#pragma once

#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Job databases of the older versions, made by code from the current schema by taking away what each
// version lacked: jobs before 2.0 have no door units, no quick-selection results, no pipe diameters,
// no node kinds and none of the later general data (and at first no version record at all); 2.0 jobs
// lack only the ids of the plant and pillar blocks.
namespace OldJob {

enum class Kind {
    NoVersionRecord, // the oldest jobs: no _Info table
    Version1,        // a 1.x job with a version record (versione given)
    Version20,       // versione given, e.g. "2.0"; only the block ids are missing
};

inline void dropFields(Database& db, const QString& table, const QStringList& fields) {
    for (const QString& field : fields) {
        db.exec(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, field));
    }
}

// Makes the job database at `path` (which must not exist) for the kind and version text.
inline void make(const QString& path, Kind kind, const QString& versione = QString()) {
    JobDatabase::createFromSchema(path);
    auto db = Database::open(path);
    dropFields(*db, QStringLiteral("DatiGenerali"),
               {QStringLiteral("IDBloccoPilastro"), QStringLiteral("IDBloccoCentrale")});
    if (kind != Kind::Version20) {
        db->exec(QStringLiteral("DROP INDEX IF EXISTS \"DatiUSP_ID_Zona\""));
        db->exec(QStringLiteral("DROP TABLE \"DatiUSP\""));
        db->exec(QStringLiteral("DROP TABLE \"RisultatiSelezioneRapida\""));
        dropFields(*db, QStringLiteral("DatiAnalisiReti"),
                   {QStringLiteral("DITubo"), QStringLiteral("DETubo")});
        dropFields(*db, QStringLiteral("DatiTubiCalcolo"),
                   {QStringLiteral("DITubo"), QStringLiteral("DETubo")});
        dropFields(*db, QStringLiteral("DatiTubi"),
                   {QStringLiteral("TipoNodoI"), QStringLiteral("TipoNodoF")});
        dropFields(*db, QStringLiteral("DatiVentilari"),
                   {QStringLiteral("ContH2O"), QStringLiteral("DaRicalcolare")});
        dropFields(*db, QStringLiteral("DatiGenerali"),
                   {QStringLiteral("StatoBtn8"), QStringLiteral("IDBloccoVentorUSP"),
                    QStringLiteral("TemperaturaAria"), QStringLiteral("PolaritaMotore"),
                    QStringLiteral("Ranghi"), QStringLiteral("SceltaSelezione")});
    }
    if (kind == Kind::NoVersionRecord) {
        db->exec(QStringLiteral("DROP TABLE \"_Info\""));
    } else {
        db->exec(QStringLiteral("UPDATE \"_Info\" SET Versione = ?"), {versione});
    }
    db->exec(QStringLiteral("VACUUM"));
}

// A job folder `folder` holding an old job database and drawing files with recognisable content.
inline void makeFolder(const QString& folder, Kind kind, const QString& versione = QString()) {
    QDir().mkpath(folder);
    make(JobFiles::jobDatabasePath(folder), kind, versione);
    for (const QString& name : JobFiles::drawingDatabaseNames()) {
        const QString base = JobFiles::drawingBasePath(folder, name);
        for (const QString& path : {JobFiles::dbfPath(base), JobFiles::ndxPath(base)}) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(QStringLiteral("original %1").arg(path).toUtf8());
            }
        }
    }
}

} // namespace OldJob

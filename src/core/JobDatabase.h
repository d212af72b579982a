#pragma once

#include "core/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The job database PrjVentilari.dat: opening it by path, what its version record says, the check of a
// current job against the schema, and making new job databases from the schema script (the same
// script the build runs into Master.dat).
namespace JobDatabase {

// The version every job is brought to before it opens.
inline constexpr const char* CurrentVersion = "2.1";

// What the version record `_Info` of a job holds. Older jobs have no `_Info` table at all.
struct VersionInfo {
    bool hasInfoTable = false;
    bool hasInfoRow = false;
    QString versione; // Versione of the first row; empty without a table or row, Null read as empty
    bool isCurrent() const { return hasInfoRow && versione == QLatin1String(CurrentVersion); }
};

// Opens a job database: an existing SQLite file that holds `DatiGenerali` (every version of a job
// has it). The version is not judged here: older jobs lack tables and fields and are converted after
// the version check has read versionInfo(). Throws AppError naming the path; writes nothing.
std::shared_ptr<Database> open(const QString& path);

VersionInfo versionInfo(Database& db);

// For a current job: every table and field of the schema must be there (names without regard to
// case). Throws AppError 30002 naming the path and what is missing.
void checkSchema(Database& db);

// The tables and their fields as the schema script makes them, in script order.
struct TableFields {
    QString table;
    QStringList fields;
};
const QList<TableFields>& schemaTables();

// The text of the schema script (tables, indexes and the rows of a new job).
QString schemaScript();

// Makes a new database file at `path` from the schema script: a job database as the master holds it.
// The file is written beside the target and moved into place when complete, so a failure leaves no
// half-made file. Fails when `path` exists.
void createFromSchema(const QString& path);

} // namespace JobDatabase

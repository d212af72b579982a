#pragma once

#include "core/Database.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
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

// The job's general-data row: the one row of `DatiGenerali` (the first in stored order, should a
// damaged job hold more). Every reader and writer of the row goes through here, so the row is chosen
// and the field names are checked in one place.
class DatiGenerali {
public:
    // Reads the whole row in one query. A table without rows reads as a row of Nulls: exists() tells.
    static DatiGenerali read(Database& db);

    // Writes the named fields of the row in one UPDATE, every value bound. The names are checked
    // against the table's own columns first (without regard to case): an unknown name throws AppError
    // 30002 naming it and writes nothing. A row that holds every value already is left unwritten.
    // Returns 1 when the row is there (written or already holding the values), 0 when the table has
    // no row.
    using Fields = QList<QPair<QString, QVariant>>;
    static int write(Database& db, const Fields& fields);

    bool exists() const { return exists_; }
    // A field by name, without regard to case; a name the table does not hold throws AppError 30002.
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const;
    // The field as text, Null read as the empty text.
    QString text(const QString& field) const;
    // The field as a number: Null and the empty text read as 0, a stored text through ValoreNumerico.
    double number(const QString& field) const;

private:
    int column(const QString& field) const;

    QString path_;
    QSqlRecord record_;
    bool exists_ = false;
};

// The job's own language (DatiGenerali.OffsetLingua), in which its stored texts are written; a Null
// or a job without the row reads as Italian (0).
int OffsetLinguaLavoro(Database& lavoro);

// Whether a text the job stored (a position, an alignment, a speed…) is string-table text `numero` in
// the job's language `offsetLingua`, as read by OffsetLinguaLavoro. Stored texts are compared in the
// job's language, not the program's current one, so that a job keeps its meaning when the program's
// language changes.
bool isJobText(const QString& stored, int numero, int offsetLingua);

VersionInfo versionInfo(Database& db);

// For a current job: every table and field of the schema must be there (names without regard to
// case). Throws AppError 30002 naming the path and what is missing.
void checkSchema(Database& db);

// Empties the rows that belong to the job's plan, for a plan started anew on another area or a job
// deleted whole: pipes and their calculations and drawing ids, network analyses, zones with their
// building elements, unit-heater groups and their drawn units, door units and the balancing print;
// and marks the outline undrawn and side-bar buttons 3, 4 and 7 off. One transaction: a failure
// leaves every row as it was.
void clearPlanRows(Database& job);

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

/*
 * Opens, checks, creates and partly empties a job's SQLite database, and reads and writes its
 * general-data row. The schema script built into the program is the source of structure:
 * createFromSchema runs it into a new file, schemaTables runs it in memory to get the list
 * checkSchema compares a job against. Because older jobs lack tables and fields, versionInfo is
 * read after open and before checkSchema.
 */
#include "core/JobDatabase.h"

#include "core/AppError.h"
#include "core/modLingua.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope; inside JobDatabase the link would fail.
static void initSchemaResource() {
    Q_INIT_RESOURCE(JobSchema);
}

namespace JobDatabase {

namespace {

QString quoted(const QString& path) {
    return QStringLiteral("\"%1\"").arg(path);
}

} // namespace

QString schemaScript() {
    initSchemaResource();
    QFile file(QStringLiteral(":/schema/JobSchema.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(ErrorCodes::Internal,
                       QStringLiteral("Lo schema del database dei lavori non è disponibile."));
    }
    return QString::fromUtf8(file.readAll());
}

const QList<TableFields>& schemaTables() {
    // Built on the first call by running the script in a scratch database and listing what it
    // made, so the list cannot drift from the script. If the build throws, the next call tries
    // again.
    static const QList<TableFields> tables = [] {
        QList<TableFields> result;
        auto db = Database::inMemory();
        db->execScript(schemaScript());
        for (const QString& table : db->tableNames()) {
            result.append({table, db->fieldNames(table)});
        }
        return result;
    }();
    return tables;
}

std::shared_ptr<Database> open(const QString& path) {
    auto db = Database::open(path, Database::Access::ReadWrite);
    if (!db->hasTable(QStringLiteral("DatiGenerali"))) {
        throw AppError(
            ErrorCodes::DatabaseSchema,
            QStringLiteral("Il file %1 non è un database di lavoro: manca la tabella DatiGenerali.")
                .arg(quoted(path)));
    }
    return db;
}

namespace {
const QString TabellaGenerali = QStringLiteral("DatiGenerali");
} // namespace

DatiGenerali DatiGenerali::read(Database& db) {
    Query q = db.query(QStringLiteral("SELECT * FROM DatiGenerali ORDER BY rowid LIMIT 1"));
    DatiGenerali row;
    // The path and the values are copied into the result, which does not follow later writes.
    row.path_ = db.path();
    row.exists_ = q.next();
    row.record_ = q.record(); // the columns, with no values when there is no row
    if (row.exists_) {
        for (int i = 0; i < row.record_.count(); ++i) {
            row.record_.setValue(i, q.value(i));
        }
    } else {
        row.record_.clearValues();
    }
    return row;
}

int DatiGenerali::write(Database& db, const Fields& fields) {
    // SET needs at least one assignment, so an empty list ends here with 0, whether or not the
    // table has a row.
    if (fields.isEmpty()) {
        return 0;
    }
    // The statement names only columns the table holds, in the table's own spelling: a field name
    // never reaches the SQL text unless it is one of them.
    const QStringList columns = db.fieldNames(TabellaGenerali);
    QStringList assignments, same;
    QVariantList values;
    for (const auto& [field, value] : fields) {
        const auto found = std::find_if(columns.begin(), columns.end(), [&field](const QString& c) {
            return c.compare(field, Qt::CaseInsensitive) == 0;
        });
        if (found == columns.end()) {
            throw AppError(
                ErrorCodes::DatabaseSchema,
                QStringLiteral("Il campo \"%1\" non esiste nella tabella DatiGenerali (database %2).")
                    .arg(field, quoted(db.path())));
        }
        QString name = *found;
        // Doubling is SQL's escape inside a quoted identifier: a column a"b becomes "a""b".
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        assignments << QStringLiteral("\"%1\" = ?").arg(name);
        // IS rather than =, because = with Null yields Null: a stored Null compared with 5 would
        // make NOT (...) Null and the row would be skipped. IS yields 0 there, NOT makes it 1, and
        // the row is written.
        same << QStringLiteral("\"%1\" IS ?").arg(name);
        values << value;
    }
    // A row that holds these values already is not written: the window's page and the plan store their
    // settings again each time they are shown, and a rewrite for nothing would make the opening of a
    // job on a full disk fail.
    const QVariantList twice = values + values;
    // The placeholders appear twice, first in SET and then in the comparison: fields A=1 and B=2
    // bind 1, 2, 1, 2. One differing field is enough for the row to be written.
    if (db.exec(QStringLiteral("UPDATE DatiGenerali SET ") + assignments.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE rowid = (SELECT rowid FROM DatiGenerali ORDER BY rowid LIMIT 1) "
                                   "AND NOT (") +
                    same.join(QStringLiteral(" AND ")) + QLatin1Char(')'),
                twice) > 0) {
        return 1;
    }
    // No row changed: either the values were already there or the table is empty. The inner LIMIT
    // 1 keeps the count to 1 or 0, which tells the two apart.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM DatiGenerali LIMIT 1)")).toInt();
}

// The field readers all pass through here, so a misspelt name throws instead of reading as Null,
// even without a row, since the record still has its columns.
int DatiGenerali::column(const QString& field) const {
    const int index = record_.indexOf(field); // QSqlRecord matches names without regard to case
    if (index < 0) {
        throw AppError(ErrorCodes::DatabaseSchema,
                       QStringLiteral("Il campo \"%1\" non esiste nella tabella DatiGenerali (database %2).")
                           .arg(field, quoted(path_)));
    }
    return index;
}

QVariant DatiGenerali::value(const QString& field) const {
    return record_.value(column(field));
}

bool DatiGenerali::isNull(const QString& field) const {
    return value(field).isNull();
}

QString DatiGenerali::text(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

double DatiGenerali::number(const QString& field) const {
    return Query::numberOf(value(field));
}

int OffsetLinguaLavoro(Database& lavoro) {
    const QVariant offset =
        lavoro.scalar(QStringLiteral("SELECT OffsetLingua FROM DatiGenerali ORDER BY rowid LIMIT 1"));
    return offset.isNull() ? 0 : offset.toInt();
}

bool isJobText(const QString& stored, int numero, int offsetLingua) {
    return stored == modLingua::TestoInLingua(numero, offsetLingua);
}

// The table and the field are probed before the SELECT that names them. When either is absent
// hasInfoRow stays false, so isCurrent() is false too.
VersionInfo versionInfo(Database& db) {
    VersionInfo info;
    info.hasInfoTable = db.hasTable(QStringLiteral("_Info"));
    if (!info.hasInfoTable) {
        return info;
    }
    if (!db.hasField(QStringLiteral("_Info"), QStringLiteral("Versione"))) {
        return info; // a version record without its field says nothing more than no record
    }
    Query q = db.query(QStringLiteral("SELECT Versione FROM _Info ORDER BY rowid LIMIT 1"));
    if (q.next()) {
        info.hasInfoRow = true;
        info.versione = q.text(QStringLiteral("Versione"));
    }
    return info;
}

// Gathers all gaps before throwing, so one message lists them together. The check runs one way:
// tables or fields beyond the schema pass.
void checkSchema(Database& db) {
    QStringList missing;
    const QStringList present = db.tableNames();
    for (const TableFields& expected : schemaTables()) {
        if (!present.contains(expected.table, Qt::CaseInsensitive)) {
            missing << QStringLiteral("tabella %1").arg(expected.table);
            continue;
        }
        const QStringList fields = db.fieldNames(expected.table);
        for (const QString& field : expected.fields) {
            if (!fields.contains(field, Qt::CaseInsensitive)) {
                missing << QStringLiteral("campo %1.%2").arg(expected.table, field);
            }
        }
    }
    if (!missing.isEmpty()) {
        throw AppError(ErrorCodes::DatabaseSchema,
                       QStringLiteral("Il database di lavoro %1 è incompleto, mancano: %2.")
                           .arg(quoted(db.path()), missing.join(QStringLiteral(", "))));
    }
}

void createFromSchema(const QString& path) {
    if (QFileInfo::exists(path)) {
        throw AppError(ErrorCodes::FileAlreadyExists,
                       QStringLiteral("Il database %1 esiste già.").arg(quoted(path)));
    }
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        // db lives only inside the try block: its hold on the file ends before the rename below or
        // the removal in the handler.
        auto db = Database::create(partial);
        db->execScript(schemaScript());
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not replace an existing file, so a target that appeared since the check
    // above is kept and the call ends in the error.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw AppError(ErrorCodes::PathFileAccess,
                       QStringLiteral("Impossibile scrivere il database %1.").arg(quoted(path)));
    }
}

void clearPlanRows(Database& job) {
    // Every table that refers to something drawn on the plan: with new drawing databases a kept row
    // would point at a drawing id the next drawing may give to something else.
    static const char* const Tabelle[] = {
        "DatiTubi",          "DatiTubiCalcolo",      "DatiAnalisiReti", "DatiZone",
        "DatiVentilari",     "DatiGraficiVentilari", "DatiUSP",         "ZoneCalcSemplificato",
        "DatiIDGraficiTubi", "StampaDPBilanciamento"};
    Transaction t(job);
    for (const char* tabella : Tabelle) {
        job.exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(tabella)));
    }
    // The general-data row itself stays, with only these flags reset. There is no WHERE, so every
    // row of the table is touched.
    job.exec(QStringLiteral(
        "UPDATE DatiGenerali SET StatoBtn3 = 0, StatoBtn4 = 0, StatoBtn7 = 0, LocaleDisegnato = 0"));
    t.commit();
}

} // namespace JobDatabase

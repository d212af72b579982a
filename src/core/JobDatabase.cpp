#include "core/JobDatabase.h"

#include "core/AppError.h"

#include <QFile>
#include <QFileInfo>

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
        auto db = Database::create(partial);
        db->execScript(schemaScript());
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw AppError(ErrorCodes::PathFileAccess,
                       QStringLiteral("Impossibile scrivere il database %1.").arg(quoted(path)));
    }
}

} // namespace JobDatabase

/*
 * Turns a table's schema into an allow-list of column names for SQL. read() finds the table, then
 * fills names and kinds in step, so one index serves both. Later lookups go through indexOf(), and
 * quoted() turns a name it cannot find into an exception instead of SQL.
 */
#include "core/TableFields.h"

#include "core/AppError.h"
#include "core/Database.h"

namespace {

// Doubles inner quotes, as SQL requires of a quoted identifier: a"b becomes "a""b".
QString quote(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

TableFields::Kind kindOf(const QString& declared) {
    const QString t = declared.toUpper();
    // INT is tested first, so BIGINT is Integer; VARCHAR(20) or an empty type matches nothing and
    // ends as Text.
    if (t.contains(QLatin1String("INT"))) {
        return TableFields::Kind::Integer;
    }
    for (const char* real : {"REAL", "DOUB", "FLOA", "NUM", "DEC"}) {
        if (t.contains(QLatin1String(real))) {
            return TableFields::Kind::Real;
        }
    }
    return TableFields::Kind::Text;
}

} // namespace

int TableFields::indexOf(const QString& field) const {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(field, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString TableFields::quoted(const QString& field) const {
    const int i = indexOf(field);
    if (i < 0) {
        throw AppError(ErrorCodes::DatabaseSchema,
                       QStringLiteral("Il campo %1 manca nella tabella %2").arg(field, table));
    }
    return quote(names[i]);
}

QString TableFields::quotedTable() const {
    return quote(table);
}

TableFields TableFields::read(Database& db, const QString& table) {
    TableFields f;
    for (const QString& name : db.tableNames()) {
        if (name.compare(table, Qt::CaseInsensitive) == 0) {
            f.table = name;
        }
    }
    if (f.table.isEmpty()) {
        throw AppError(ErrorCodes::DatabaseSchema,
                       QStringLiteral("La tabella %1 manca nel database").arg(table));
    }
    // The table name is bound as a value here, so it goes in unquoted.
    Query q = db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {f.table});
    while (q.next()) {
        f.names << q.text(QStringLiteral("name"));
        f.kinds << kindOf(q.text(QStringLiteral("type")));
    }
    return f;
}

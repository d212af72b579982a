// Builds the sample catalogue database from its text sources:
//   catalogue_builder OUTPUT SCHEMA.sql DATA_FOLDER
// SCHEMA.sql creates the tables; every NAME.csv in DATA_FOLDER fills table NAME, its header naming the
// columns. An empty field is stored as NULL; other fields are bound as text and take the column's type.
// The database is written to a temporary file and renamed into place, so a failed build never leaves a
// half-filled catalogue behind.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <cstdio>
#include <stdexcept>

namespace {

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString& message) {
    throw BuildError(message.toStdString());
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// The statements of an SQL script: "--" comments dropped, split at semicolons outside quotes.
QStringList sqlStatements(const QString& script) {
    QStringList statements;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u';') {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            if (c == u'\'' || c == u'"' || c == u'[')
                quote = c == u'[' ? QChar(u']') : c;
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// Records of a CSV text (RFC 4180: fields separated by commas, quoted fields may hold commas, doubled
// quotes and line breaks). Each record carries the line on which it starts, for messages.
struct CsvRecord {
    int line;
    QStringList fields;
    QList<bool> quoted;
};

QList<CsvRecord> parseCsv(const QString& text, const QString& path) {
    QList<CsvRecord> records;
    CsvRecord record{1, {}, {}};
    QString field;
    bool inQuotes = false, wasQuoted = false, fieldStarted = false;
    int line = 1;
    auto endField = [&] {
        record.fields << field;
        record.quoted << wasQuoted;
        field.clear();
        wasQuoted = fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        if (!(record.fields.size() == 1 && record.fields[0].isEmpty() && !record.quoted[0]))
            records << record;
        record = CsvRecord{line, {}, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"') {
            if (fieldStarted)
                fail(QStringLiteral("%1:%2: a quote inside an unquoted field").arg(path).arg(line));
            inQuotes = wasQuoted = fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r') {
            continue;
        } else if (c == u'\n') {
            ++line;
            endRecord();
        } else {
            if (wasQuoted)
                fail(QStringLiteral("%1:%2: text after a closing quote").arg(path).arg(line));
            fieldStarted = true;
            field += c;
        }
    }
    if (inQuotes)
        fail(QStringLiteral("%1: a quoted field is not closed").arg(path));
    endRecord();
    return records;
}

QString quotedIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

void exec(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        fail(QStringLiteral("%1\n%2").arg(query.lastError().text(), sql));
}

int loadTable(QSqlDatabase& db, const QString& csvPath) {
    const QString table = QFileInfo(csvPath).completeBaseName();
    const QList<CsvRecord> records = parseCsv(readText(csvPath), csvPath);
    if (records.isEmpty())
        fail(QStringLiteral("%1: no header").arg(csvPath));
    const QStringList columns = records.first().fields;

    QStringList names, marks;
    for (const QString& column : columns) {
        names << quotedIdentifier(column.trimmed());
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedIdentifier(table), names.join(u", "), marks.join(u", "));
    if (!insert.prepare(sql))
        fail(QStringLiteral("%1: %2").arg(csvPath, insert.lastError().text()));

    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() != columns.size())
            fail(QStringLiteral("%1:%2: %3 fields, the header has %4")
                     .arg(csvPath)
                     .arg(record.line)
                     .arg(record.fields.size())
                     .arg(columns.size()));
        for (qsizetype f = 0; f < record.fields.size(); ++f) {
            const QString& value = record.fields[f];
            // An unquoted empty field is a missing value; a quoted one ("") is an empty text.
            insert.bindValue(int(f), value.isEmpty() && !record.quoted[f] ? QVariant() : QVariant(value));
        }
        if (!insert.exec())
            fail(QStringLiteral("%1:%2: %3").arg(csvPath).arg(record.line).arg(insert.lastError().text()));
    }
    return int(records.size() - 1);
}

void build(const QString& output, const QString& schemaPath, const QString& dataFolder) {
    const QString temporary = output + QStringLiteral(".tmp");
    QFile::remove(temporary);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("build"));
        db.setDatabaseName(temporary);
        if (!db.open())
            fail(QStringLiteral("cannot create %1: %2").arg(temporary, db.lastError().text()));
        QSqlQuery query(db);
        for (const QString& statement : sqlStatements(readText(schemaPath)))
            exec(query, statement);

        exec(query, QStringLiteral("BEGIN"));
        const QStringList csvFiles =
            QDir(dataFolder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        if (csvFiles.isEmpty())
            fail(QStringLiteral("no CSV file in %1").arg(dataFolder));
        for (const QString& name : csvFiles)
            loadTable(db, QDir(dataFolder).filePath(name));
        exec(query, QStringLiteral("COMMIT"));

        // Every table of the schema must have received its rows.
        exec(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        QStringList tables;
        while (query.next())
            tables << query.value(0).toString();
        for (const QString& table : tables) {
            QSqlQuery count(db);
            exec(count, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedIdentifier(table)));
            if (!count.next() || count.value(0).toInt() == 0)
                fail(QStringLiteral("table %1 has no rows (no %1.csv in %2?)").arg(table, dataFolder));
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("build"));
    QFile::remove(output);
    if (!QFile::rename(temporary, output))
        fail(QStringLiteral("cannot rename %1 to %2").arg(temporary, output));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: catalogue_builder OUTPUT SCHEMA.sql DATA_FOLDER\n");
        return 2;
    }
    try {
        build(args[1], args[2], args[3]);
    } catch (const BuildError& error) {
        std::fprintf(stderr, "catalogue_builder: %s\n", error.what());
        QFile::remove(args[1] + QStringLiteral(".tmp"));
        return 1;
    }
    return 0;
}

// Builds the sample catalogue database from its text sources:
//   catalogue_builder OUTPUT SCHEMA.sql DATA_FOLDER
// SCHEMA.sql creates the tables; every NAME.csv in DATA_FOLDER fills table NAME, its header naming the
// columns. An empty field is stored as NULL; other fields are bound as text and take the column's type.
// The database is written to a temporary file and renamed into place, so a failed build never leaves a
// half-filled catalogue behind.

#include "core/AppError.h"
#include "core/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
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

void loadTable(Database& db, const QString& csvPath) {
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
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedIdentifier(table), names.join(u", "), marks.join(u", "));
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() != columns.size())
            fail(QStringLiteral("%1:%2: %3 fields, the header has %4")
                     .arg(csvPath)
                     .arg(record.line)
                     .arg(record.fields.size())
                     .arg(columns.size()));
        QVariantList values;
        for (qsizetype f = 0; f < record.fields.size(); ++f) {
            const QString& value = record.fields[f];
            // An unquoted empty field is a missing value; a quoted one ("") is an empty text.
            values << (value.isEmpty() && !record.quoted[f] ? QVariant() : QVariant(value));
        }
        try {
            db.exec(sql, values);
        } catch (const AppError& error) {
            fail(QStringLiteral("%1:%2: %3").arg(csvPath).arg(record.line).arg(error.message()));
        }
    }
}

void build(const QString& output, const QString& schemaPath, const QString& dataFolder) {
    const QString temporary = output + QStringLiteral(".tmp");
    QFile::remove(temporary);
    {
        std::shared_ptr<Database> db = Database::create(temporary);
        db->execScript(readText(schemaPath));
        const QStringList csvFiles =
            QDir(dataFolder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        if (csvFiles.isEmpty())
            fail(QStringLiteral("no CSV file in %1").arg(dataFolder));
        Transaction transaction(*db);
        for (const QString& name : csvFiles)
            loadTable(*db, QDir(dataFolder).filePath(name));
        transaction.commit();

        // Every table of the schema must have received its rows.
        for (const QString& table : db->tableNames()) {
            if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedIdentifier(table))).toInt() ==
                0)
                fail(QStringLiteral("table %1 has no rows (no %1.csv in %2?)").arg(table, dataFolder));
        }
    }
    QFile::remove(output);
    if (!QFile::rename(temporary, output))
        fail(QStringLiteral("cannot rename %1 to %2").arg(temporary, output));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv); // the SQL driver is a plugin, loaded through the application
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
    } catch (const AppError& error) {
        std::fprintf(stderr, "catalogue_builder: %s\n", error.what());
        QFile::remove(args[1] + QStringLiteral(".tmp"));
        return 1;
    }
    return 0;
}

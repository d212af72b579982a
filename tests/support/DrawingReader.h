#pragma once

#include "platform/cad/DrawingStore.h"

#include <QMap>
#include <QString>
#include <vector>

// The records of a drawing database as the tests compare them: every field by name, trimmed.
using DrawingRow = QMap<QString, QString>;

// The records of one section (all when empty) in record order, i.e. the order they were made.
inline std::vector<DrawingRow> drawingRows(const QString& path, const QString& section = {}) {
    static const char* const names[] = {"SECTION", "ID",  "LAYER", "DESCR", "VX1",    "VY1",
                                        "VX2",     "VY2", "RAD",   "TEXT",  "ECOLOR", "ELINE"};
    DrawingStore reader;
    reader.OpenDrawingDb(path);
    std::vector<DrawingRow> rows;
    for (reader.UseRecordOrder(); !reader.Eof(); reader.Skip(1)) {
        DrawingRow row;
        for (const char* name : names) {
            row[QLatin1String(name)] = reader.GetField(QLatin1String(name)).trimmed();
        }
        if (section.isEmpty() || row[QStringLiteral("SECTION")] == section) {
            rows.push_back(row);
        }
    }
    return rows;
}

// One row's few fields joined, to compare a list of records with a table of expected texts.
inline QString summary(const DrawingRow& row, std::initializer_list<const char*> fields) {
    QStringList parts;
    for (const char* f : fields) {
        parts << row.value(QLatin1String(f));
    }
    return parts.join(QLatin1Char(' '));
}

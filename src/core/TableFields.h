#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Database;

// The fields of a table as the database declares them: the allow-list of the names that the row
// binding, the row cursor and the editable grid rows build into SQL. A name is used only once it has been
// found here, and then in the schema's own spelling, quoted.
struct TableFields {
    enum class Kind { Text, Integer, Real };

    QString table;       // the schema's spelling
    QStringList names;   // in declaration order
    QVector<Kind> kinds; // from the declared type: INT.. whole numbers, REAL/DOUB/FLOA/NUM/DEC.. reals

    // The position of a field, by name without regard to case; -1 when the table has no such field.
    int indexOf(const QString& field) const;
    // The field's quoted name; throws AppError 30002 naming table and field when the table lacks it.
    QString quoted(const QString& field) const;
    QString quotedTable() const;

    // Reads the declaration; throws AppError 30002 when the database has no such table.
    static TableFields read(Database& db, const QString& table);
};

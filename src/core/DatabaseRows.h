#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class Database;
class Query;
struct sqlite3_stmt;

// The rows of a SELECT without bound values read straight from SQLite's own statement, for a loop over
// every row of a large table: the driver makes a QVariant of each value before it can be read. It keeps
// its connection alive. Columns are taken by their place in the SELECT, and each reading gives what the
// same reading of Query::value gives for that value. A failure throws as Database::query does.
class Rows {
public:
    Rows(Database& db, const QString& sql);
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool next();
    // As Query::value(column).toLongLong().
    qint64 integer(int column) const;
    // As Query::numberOf(Query::value(column)): Null and the empty text 0, a text through ValoreNumerico.
    double number(int column) const;
    // As Query::value(column).toString(): Null as the null text.
    QString text(int column) const;
    // True only when text(column) equals `earlier`, a text not null: a loop over many rows that repeat
    // a text keeps the one it made instead of making it again. Compared on the stored bytes of a text of
    // plain ASCII; any other value gives false, and is read again.
    bool sameText(int column, const QString& earlier) const;

private:
    QVariant value(int column) const;

    std::shared_ptr<Database> db_;
    QString sql_;
    sqlite3_stmt* direct_ = nullptr;
    std::unique_ptr<Query> driver_; // the driver's rows, when SQLite's own statement cannot be had
};

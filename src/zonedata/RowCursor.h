#pragma once

#include "core/TableFields.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class Database;
class QItemSelectionModel;
class QSqlQueryModel;

// A cursor over the rows of a caller's model (the zone grid's model, the unit-heater grid's query):
// its current row, the positions before the first row and after the last one, moves, the fields of
// the current row, and writes to that row.
//
// Writes go to the table the rows come from, by the row's key, with bound values; the model is then
// read again and the cursor stays on the row it was on. A view that should follow the cursor is given
// with follow(). The model is not owned and must outlive the cursor.
class RowCursor : public QObject {
    Q_OBJECT
public:
    // `row` is the caller's current row; the table and key are checked against the database's schema
    // (AppError 30002). `db` is the connection the model reads from.
    RowCursor(QSqlQueryModel* model, std::shared_ptr<Database> db, const QString& table, int row,
              const QString& keyField = QStringLiteral("ID"), QObject* parent = nullptr);
    ~RowCursor() override;

    QSqlQueryModel* model() const { return model_; }
    // Every row of the model (a model that reads its rows in batches is read whole).
    int count() const;
    // The current row: -1 before the first row, count() after the last.
    int row() const { return row_; }
    bool bof() const { return row_ < 0; }
    bool eof() const { return row_ >= count(); }
    bool hasRow() const { return !bof() && !eof(); }

    // Moves (a row outside the model stops before the first or after the last row).
    void moveTo(int row);
    void moveFirst() { moveTo(count() > 0 ? 0 : -1); }
    void moveLast() { moveTo(count() - 1); }
    void movePrevious() { moveTo(row_ - 1); }
    void moveNext() { moveTo(row_ + 1); }

    // A field of the current row; AppError 3021 when there is no current row, 30002 for a field the
    // model does not hold.
    QVariant value(const QString& field) const;
    qint64 key() const;

    // Writes fields of the current row into the table by its key, then reads the model again.
    void setValue(const QString& field, const QVariant& value);
    using Values = QList<QPair<QString, QVariant>>;
    void setValues(const Values& values);

    // Saves edits held in the model (a table model edited in its grid); AppError 30003 when it fails.
    void commit();
    // Reads the model again; the cursor stays on the row with the same key (else at the same position).
    void refresh();

    // The view's current row follows the cursor from now on.
    void follow(QItemSelectionModel* selection);

signals:
    void rowChanged(int row);

private:
    int columnOf(const QString& field) const;
    void requireRow() const;
    void moved();

    QSqlQueryModel* model_;
    std::shared_ptr<Database> db_;
    TableFields table_;
    QString keyField_;
    int row_;
    QPointer<QItemSelectionModel> selection_;
};

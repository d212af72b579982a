/*
 * Steps through the rows of a Qt query model and updates the table behind them. The position runs
 * from -1, before the first row, to count(), after the last, and both ends are valid states
 * without a current row. Reads come from the model, while setValues writes straight to the table
 * by key and then has refresh() read the model again and find the row by that key. Moves and
 * refreshes end in moved(), which updates the following view and then emits rowChanged.
 */
#include "zonedata/RowCursor.h"

#include "core/AppError.h"
#include "core/Database.h"

#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

RowCursor::RowCursor(QSqlQueryModel* model, std::shared_ptr<Database> db, const QString& table, int row,
                     const QString& keyField, QObject* parent)
    : QObject(parent), model_(model), db_(std::move(db)), table_(TableFields::read(*db_, table)), row_(row) {
    table_.quoted(keyField);
    keyField_ = table_.names[table_.indexOf(keyField)];
    // Brings the caller's row into the range -1 to count(): with 5 rows, 9 becomes 5, after the
    // last. No rowChanged is emitted for this starting position.
    if (row_ < -1) {
        row_ = -1;
    }
    if (row_ > count()) {
        row_ = count();
    }
}

RowCursor::~RowCursor() = default;

int RowCursor::count() const {
    // QSqlQueryModel may load its rows in batches; without this loop rowCount() could be too low
    // and eof() true too early.
    while (model_->canFetchMore()) {
        model_->fetchMore();
    }
    return model_->rowCount();
}

void RowCursor::moveTo(int row) {
    const int n = count();
    row_ = row < 0 ? -1 : (row > n ? n : row);
    moved();
}

void RowCursor::moved() {
    // Before the first or after the last row there is nothing to select, so the view keeps its
    // current row, but listeners still get the signal.
    if (selection_ && hasRow()) {
        selection_->setCurrentIndex(model_->index(row_, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    emit rowChanged(row_);
}

// Looks in the model's record, not the table's field list, because a query may return other
// columns or another order. Case is ignored and the first match wins.
int RowCursor::columnOf(const QString& field) const {
    const QSqlRecord record = model_->record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    throw AppError(ErrorCodes::DatabaseSchema,
                   QStringLiteral("Il campo %1 manca nei dati della tabella %2").arg(field, table_.table));
}

void RowCursor::requireRow() const {
    if (!hasRow()) {
        throw AppError(ErrorCodes::NoCurrentRecord);
    }
}

QVariant RowCursor::value(const QString& field) const {
    requireRow();
    return model_->record(row_).value(columnOf(field));
}

qint64 RowCursor::key() const {
    return value(keyField_).toLongLong();
}

void RowCursor::setValue(const QString& field, const QVariant& value) {
    setValues({{field, value}});
}

void RowCursor::setValues(const Values& values) {
    requireRow();
    QStringList sets;
    QStringList differ;
    QVariantList bound;
    for (const auto& [field, value] : values) {
        sets << table_.quoted(field) + QStringLiteral(" = ?");
        bound << value;
    }
    if (sets.isEmpty()) {
        return;
    }
    // The key sits between the two runs of values, matching the placeholders in SET, WHERE and the
    // comparisons.
    bound << key();
    // A row that already holds every value is left unwritten (no write, no disk sync), judged on the
    // stored row, never on the model's copy.
    for (const auto& [field, value] : values) {
        differ << table_.quoted(field) + QStringLiteral(" IS NOT ?");
        bound << value;
    }
    const int changed = db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND (%4)")
                                      .arg(table_.quotedTable(), sets.join(QStringLiteral(", ")),
                                           table_.quoted(keyField_), differ.join(QStringLiteral(" OR "))),
                                  bound);
    // With no row changed, the model is not read again and rowChanged is not emitted.
    if (changed > 0) {
        refresh();
    }
}

void RowCursor::commit() {
    auto* table = qobject_cast<QSqlTableModel*>(model_);
    // The cast gives null for a plain query model, which holds no edits, so there is nothing to
    // save.
    if (table && table->isDirty() && !table->submitAll()) {
        // The error text is taken before the revert, which discards the grid's unsaved edits.
        const QString reason = table->lastError().text();
        table->revertAll();
        throw AppError(ErrorCodes::DatabaseQuery,
                       QStringLiteral("Non è stato possibile salvare i dati della tabella %1: %2")
                           .arg(table_.table, reason));
    }
}

void RowCursor::refresh() {
    // State and key must be taken before the model is read again, since afterwards row_ may point
    // at a different record.
    const bool before = bof();
    const bool after = !before && eof();
    const qint64 current = hasRow() ? key() : 0;
    const int position = row_;
    if (auto* table = qobject_cast<QSqlTableModel*>(model_)) {
        table->select();
    } else {
        QSqlQuery again = model_->query();
        again.exec();
        model_->setQuery(std::move(again));
    }
    if (model_->lastError().isValid()) {
        throw AppError(ErrorCodes::DatabaseQuery,
                       QStringLiteral("Non è stato possibile rileggere i dati della tabella %1: %2")
                           .arg(table_.table, model_->lastError().text()));
    }
    const int n = count();
    if (before) {
        row_ = -1;
    } else if (after) {
        row_ = n;
    } else {
        const int key = columnOf(keyField_);
        row_ = -1;
        for (int r = 0; r < n; ++r) {
            if (model_->index(r, key).data(Qt::EditRole).toLongLong() == current) {
                row_ = r;
                break;
            }
        }
        if (row_ < 0) {
            // The row is gone, so the cursor keeps its position: at 3 of 5 rows with one deleted,
            // it lands on the row that followed. If the last row, 4, was deleted, it ends at 4,
            // after the last.
            row_ = qMin(position, n);
        }
    }
    moved();
}

// Selects the current row at once, without emitting rowChanged. Passing null stops the following.
void RowCursor::follow(QItemSelectionModel* selection) {
    selection_ = selection;
    if (selection_ && hasRow()) {
        selection_->setCurrentIndex(model_->index(row_, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

/*
 * Loads the rows of a table that match one filter value into memory, serves them to views with one
 * extra blank line at the end, and writes edits back a whole row at a time. setValue opens an edit
 * and keeps the stored values in originali_; writeRow then runs the hook and issues an INSERT or
 * UPDATE, while revertRow goes back to the stored state. inModifica_ holds the row in edit, and a
 * rowid of 0 marks a row not yet in the table. Call select before adding rows, since a new row
 * takes its filter field from the last selection.
 */
#include "platform/grid/EditableRows.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"

#include <QSqlField>
#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Types outside this list, such as Bool or the narrower integers, count as not numeric, so
// valoreCella reads them through their text.
bool numerico(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Whether a stored value and an edited one are the same value: 5 read from a real field and 5 typed
// into a whole-number cell are the same, so the row is not written for them.
bool stesso(const QVariant& a, const QVariant& b) {
    // Null equals only Null: a change between Null and 0, or between Null and a text, counts as a
    // change and is written.
    if (a.isNull() || b.isNull()) {
        return a.isNull() == b.isNull();
    }
    if (numerico(a) && numerico(b)) {
        return a.toDouble() == b.toDouble();
    }
    return a.toString() == b.toString();
}

} // namespace

// db_ is declared before fields_ and so is initialized first; the schema has to be read through
// *db_, because the parameter has already been moved from. campi_, tipi_ and titoli_ run parallel
// to fields_.names, so one column number indexes them all.
EditableRows::EditableRows(std::shared_ptr<Database> db, const QString& table, const QString& filterField,
                           QObject* parent)
    : QAbstractTableModel(parent), db_(std::move(db)), fields_(TableFields::read(*db_, table)) {
    colonnaFiltro_ = requireField(filterField);
    for (int i = 0; i < fields_.names.size(); ++i) {
        campi_.append(QSqlField(fields_.names[i]));
        switch (fields_.kinds[i]) {
        case TableFields::Kind::Integer:
            tipi_ << TipoCella::Long;
            break;
        case TableFields::Kind::Real:
            tipi_ << TipoCella::Double;
            break;
        case TableFields::Kind::Text:
            tipi_ << TipoCella::Testo;
            break;
        }
    }
    // The captions start as invalid values, which headerData replaces with the field's own name.
    titoli_.resize(fields_.names.size());
}

EditableRows::~EditableRows() = default;

int EditableRows::requireField(const QString& field) const {
    fields_.quoted(field); // throws for a field the table lacks
    return fields_.indexOf(field);
}

// Affects how later values are taken and shown; values already loaded are not converted.
void EditableRows::setTipoCella(const QString& field, TipoCella tipo) {
    tipi_[requireField(field)] = tipo;
}

// The rows are read into a local list first, so a failing query leaves the shown rows, the filter
// and the row in edit as they were. A Null filter value finds no rows, because = never matches
// NULL in SQL.
void EditableRows::select(const QVariant& filterValue) {
    QStringList elenco{QStringLiteral("rowid")};
    for (const QString& nome : fields_.names) {
        elenco << fields_.quoted(nome);
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                            .arg(elenco.join(QStringLiteral(", ")), fields_.quotedTable(),
                                 fields_.quoted(fields_.names[colonnaFiltro_]));
    std::vector<Riga> lette;
    Query q = db_->query(sql, {filterValue});
    const int n = int(fields_.names.size());
    while (q.next()) {
        Riga r;
        r.rowid = q.value(0).toLongLong();
        r.valori.reserve(n);
        for (int i = 0; i < n; ++i) {
            // Column 0 of the result is the rowid, so field i is found at i + 1.
            r.valori << q.value(i + 1);
        }
        lette.push_back(std::move(r));
    }
    beginResetModel();
    filtro_ = filterValue;
    righe_ = std::move(lette);
    inModifica_ = -1;
    originali_.clear();
    endResetModel();
}

QVariant EditableRows::value(int row, int column) const {
    if (row < 0 || row >= righe() || column < 0 || column >= columnCount()) {
        return {};
    }
    return righe_[std::size_t(row)].valori[column];
}

QVariant EditableRows::value(int row, const QString& field) const {
    return value(row, requireField(field));
}

QVariant EditableRows::valoreCella(const QVariant& value, TipoCella tipo) {
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    // A text cell turns only a zero-length text into Null and keeps blanks as typed, whereas a
    // number cell takes a text of blanks as Null.
    if (tipo == TipoCella::Testo) {
        const QString t = value.toString();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    double numero = 0;
    if (numerico(value)) {
        numero = value.toDouble();
    } else {
        const QString t = value.toString();
        if (t.trimmed().isEmpty()) {
            return {};
        }
        if (!modGenerale::TestoNumerico(t)) {
            throw AppError(ErrorCodes::TypeMismatch, QStringLiteral("\"%1\" non è un numero").arg(t));
        }
        numero = modGenerale::ValoreNumerico(t);
    }
    // Rejects infinities and NaN before they can be rounded or stored.
    if (!std::isfinite(numero)) {
        throw AppError(ErrorCodes::Overflow);
    }
    if (tipo == TipoCella::Long) {
        // With rounding half to even, 2.5 becomes 2 and 3.5 becomes 4.
        return QVariant(qlonglong(CLng(numero)));
    }
    return QVariant(numero);
}

QString EditableRows::testoCella(const QVariant& value, TipoCella tipo) {
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    // A text found in a number column falls through and is shown as it is.
    if (tipo != TipoCella::Testo && numerico(value)) {
        return generalFormat(value.toDouble());
    }
    return value.toString();
}

void EditableRows::setValue(int row, const QString& field, const QVariant& value) {
    setValue(row, requireField(field), value);
}

void EditableRows::setValue(int row, int column, const QVariant& value) {
    if (row < 0 || row > righe() || column < 0 || column >= columnCount()) {
        throw AppError(
            ErrorCodes::InvalidArgument,
            QStringLiteral("Nessuna cella %1, %2 nella tabella %3").arg(row).arg(column).arg(fields_.table));
    }
    // Converted before anything else changes: a refused value neither writes the other row in edit
    // nor creates a new row.
    const QVariant valore = valoreCella(value, tipi_[column]);
    if (inModifica_ >= 0 && inModifica_ != row) {
        writeRow();
    }
    if (isRigaVuota(row)) {
        // The empty line becomes the new row and a new empty line follows it, so that the line the
        // user is typing on keeps its place.
        beginInsertRows({}, row + 1, row + 1);
        Riga nuova;
        nuova.valori.resize(columnCount());
        nuova.valori[colonnaFiltro_] = filtro_;
        righe_.push_back(std::move(nuova));
        inModifica_ = row;
        originali_.clear();
        endInsertRows();
    } else if (inModifica_ != row) {
        inModifica_ = row;
        // Taken only when the edit starts. Later cells of the same row keep this first copy, so
        // revertRow and updateStored work from the stored values and not from a half-edited row.
        originali_ = righe_[std::size_t(row)].valori;
    }
    righe_[std::size_t(row)].valori[column] = valore;
    emit dataChanged(index(row, column), index(row, column));
    // Makes the view ask again for the row's marker, which headerData derives from inModifica_.
    emit headerDataChanged(Qt::Vertical, row, row);
}

void EditableRows::writeRow() {
    if (inModifica_ < 0) {
        return;
    }
    const int row = inModifica_;
    Riga& r = righe_[std::size_t(row)];
    try {
        const bool nuova = r.rowid == 0;
        // The hook and the conversion work on a copy; the row itself is replaced only once the
        // database has taken the values.
        QVector<QVariant> valori = r.valori;
        if (primaDiScrivere_) {
            QSqlRecord record = campi_;
            for (int i = 0; i < valori.size(); ++i) {
                record.setValue(i, valori[i]);
            }
            primaDiScrivere_(record, nuova);
            for (int i = 0; i < valori.size(); ++i) {
                // Values set by the hook obey the same cell rules as typed ones, so a text that is
                // no number in a number cell fails the write here.
                valori[i] = valoreCella(record.value(i), tipi_[i]);
            }
        }
        Riga scritta{r.rowid, valori};
        if (nuova) {
            insertStored(scritta);
        } else {
            updateStored(scritta, originali_);
        }
        // For a new row this also brings in the rowid set by insertStored, so the next write of
        // the row is an UPDATE.
        r = std::move(scritta);
    } catch (...) {
        // The edit is undone before the error is passed on, so the caller finds no row in edit.
        revertRow();
        throw;
    }
    inModifica_ = -1;
    originali_.clear();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

// Lists every field, with Null for those left empty, so column defaults declared in the table do
// not apply.
void EditableRows::insertStored(Riga& riga) {
    QStringList nomi;
    QStringList segnaposti;
    QVariantList valori;
    for (int i = 0; i < fields_.names.size(); ++i) {
        nomi << fields_.quoted(fields_.names[i]);
        segnaposti << QStringLiteral("?");
        valori << riga.valori[i];
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(fields_.quotedTable(), nomi.join(QStringLiteral(", ")),
                                 segnaposti.join(QStringLiteral(", ")));
    riga.rowid = db_->insert(sql, valori);
}

void EditableRows::updateStored(const Riga& riga, const QVector<QVariant>& prima) {
    // Only the fields that changed: a value another path wrote meanwhile is not put back.
    QStringList assegnazioni;
    QVariantList valori;
    for (int i = 0; i < fields_.names.size(); ++i) {
        if (!stesso(riga.valori[i], prima.value(i))) {
            assegnazioni << fields_.quoted(fields_.names[i]) + QStringLiteral(" = ?");
            valori << riga.valori[i];
        }
    }
    // An edit that ends with the stored values, such as 5 changed to 6 and back to 5, sends no
    // SQL.
    if (assegnazioni.isEmpty()) {
        return;
    }
    valori << riga.rowid;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                            .arg(fields_.quotedTable(), assegnazioni.join(QStringLiteral(", ")));
    // No row affected means that the rowid is gone from the table; the error makes writeRow undo
    // the edit.
    if (db_->exec(sql, valori) == 0) {
        throw AppError(ErrorCodes::NoCurrentRecord,
                       QStringLiteral("La riga non è più nella tabella %1").arg(fields_.table));
    }
}

void EditableRows::revertRow() {
    if (inModifica_ < 0) {
        return;
    }
    const int row = inModifica_;
    // Cleared before the signals below, so that a view asking for the header no longer sees the
    // row as being edited.
    inModifica_ = -1;
    if (righe_[std::size_t(row)].rowid == 0) {
        // The new row goes: the line it stands on is empty again and the extra empty line after it goes.
        beginRemoveRows({}, row + 1, row + 1);
        righe_.erase(righe_.begin() + row);
        endRemoveRows();
    } else {
        righe_[std::size_t(row)].valori = originali_;
    }
    originali_.clear();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

// A pending edit of a row that is not deleted stays pending; it is not written here.
void EditableRows::removeRighe(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The empty line has the number righe(), so this test drops it as well.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= righe(); }),
               rows.end());
    if (rows.isEmpty()) {
        return;
    }
    {
        // The table comes first: if a delete or the commit throws, the rows in memory are still
        // complete.
        Transaction t(db_);
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(fields_.quotedTable());
        for (int r : rows) {
            if (righe_[std::size_t(r)].rowid != 0) {
                db_->exec(sql, {righe_[std::size_t(r)].rowid});
            }
        }
        t.commit();
    }
    // Runs from the last row to the first, so that an erasure does not shift the numbers still to
    // come. With rows 1 and 3 deleted and row 5 in edit, inModifica_ goes from 5 to 4 to 3; a
    // value of -1 is left alone, as no r is below it.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r == inModifica_) {
            inModifica_ = -1;
            originali_.clear();
        } else if (r < inModifica_) {
            --inModifica_;
        }
        beginRemoveRows({}, r, r);
        righe_.erase(righe_.begin() + r);
        endRemoveRows();
    }
}

int EditableRows::rowCount(const QModelIndex& parent) const {
    // The extra line is the empty one. A valid parent has no children, as the table is flat.
    return parent.isValid() ? 0 : righe() + 1;
}

int EditableRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.names.size());
}

QVariant EditableRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= righe()) {
        return {};
    }
    const QVariant& v = righe_[std::size_t(index.row())].valori[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // An editor gets the same text the cell shows; the stored value itself comes from value().
        return testoCella(v, tipi_[index.column()]);
    case Qt::TextAlignmentRole:
        return tipi_[index.column()] == TipoCella::Testo ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                         : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

// False can also mean that another row in edit could not be written first, in which case that
// row's edit has been undone.
bool EditableRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    try {
        setValue(index.row(), index.column(), value);
        return true;
    } catch (const AppError&) {
        // A view that writes through the model directly gets a refusal; the grid writes through
        // setValue and shows the failure.
        return false;
    }
}

QVariant EditableRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (orientation == Qt::Vertical) {
        // The empty line is marked as where a new row is typed; the row in edit as being edited.
        if (isRigaVuota(section)) {
            return QStringLiteral("*");
        }
        return section == inModifica_ ? QStringLiteral("\u270E") : QString();
    }
    if (section < 0 || section >= columnCount()) {
        return {};
    }
    return titoli_[section].isValid() ? titoli_[section] : QVariant(fields_.names[section]);
}

bool EditableRows::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() ||
        (role != Qt::EditRole && role != Qt::DisplayRole)) {
        return false;
    }
    // Storing an invalid value brings the field's own name back as the caption.
    titoli_[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags EditableRows::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // The empty line is editable too, which is what lets a new row be started from a view.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace grid

#pragma once

#include "core/TableFields.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class Database;

namespace grid {

// How a cell takes what is typed into it.
enum class TipoCella {
    Testo,  // the text as typed; the empty text is stored as Null
    Double, // a number with a decimal comma or point, blanks around it allowed
    Long,   // the same, rounded to a whole number half to even (a 32-bit integer)
};

// The rows of one table that an editable grid shows and changes: every field of the rows whose
// filter field holds a given value, in stored order, and after them an empty line on which the user
// types a new row.
//
// Rows are addressed by the table's rowid, never by their values, so that two rows holding the same
// values stay two rows: changing or deleting one leaves the other. As in a data-bound grid, the edits
// of a row are held until the row is written (writeRow); one row at a time is in edit, and typing on
// the empty line makes a new row in edit, placed before the empty line.
//
// The table and its fields come from the database's own schema (TableFields) before any SQL is built;
// every value goes into SQL as a bound parameter.
class EditableRows : public QAbstractTableModel {
    Q_OBJECT
public:
    // Throws AppError 30002 when the table or the filter field is not in the database.
    EditableRows(std::shared_ptr<Database> db, const QString& table, const QString& filterField,
                 QObject* parent = nullptr);
    ~EditableRows() override;

    // A field's cell type; by default it follows the declared type (whole numbers Long, reals Double).
    // Throws AppError 30002 for a field the table lacks.
    void setTipoCella(const QString& field, TipoCella tipo);
    TipoCella tipoCella(int column) const { return tipi_[column]; }

    // Reads the rows whose filter field equals `filterValue`; a row in edit is dropped unwritten.
    void select(const QVariant& filterValue);
    const QVariant& filterValue() const { return filtro_; }

    // The fields, as a record without values (names found without regard to case).
    const QSqlRecord& record() const { return campi_; }
    int fieldIndex(const QString& field) const { return campi_.indexOf(field); }

    // The rows shown before the empty line (the stored ones and a new row in edit).
    int righe() const { return int(righe_.size()); }
    bool isRigaVuota(int row) const { return row == righe(); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;

    // Puts a value into a cell and starts the edit of its row; on the empty line it makes a new row.
    // Text is read as the cell's type: the empty text (blanks only) is Null; a number cell takes a
    // number and nothing else (13 type mismatch otherwise), a Long cell rounds it through CLng (6 overflow
    // beyond 32 bits). Another row already in edit is written first.
    void setValue(int row, int column, const QVariant& value);
    void setValue(int row, const QString& field, const QVariant& value);

    // The row in edit, -1 when none.
    int rigaInModifica() const { return inModifica_; }
    bool isNuova() const { return inModifica_ >= 0 && righe_[std::size_t(inModifica_)].rowid == 0; }

    // The moment before a row is written: the hook may change any value of the row (the record holds
    // every field, under the table's names); it cannot stop the write.
    using PrimaDiScrivere = std::function<void(QSqlRecord& riga, bool nuova)>;
    void setPrimaDiScrivere(PrimaDiScrivere hook) { primaDiScrivere_ = std::move(hook); }

    // Writes the row in edit to the table, after the hook. A failure of the hook or of the write undoes
    // the row's edit and is passed on. Nothing in edit: nothing happens.
    void writeRow();
    // Drops the edit of the row in edit: a changed row shows its stored values again, a new row goes.
    void revertRow();

    // Deletes rows (the empty line and rows out of range are ignored): the stored ones in one
    // transaction, a new row in edit by dropping it.
    void removeRighe(QList<int> rows);

    // ---- the Qt model
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Never throws: a value the cell refuses leaves it as it was (false).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A value as its cell shows it: numbers in their general form with a decimal point, Null empty.
    static QString testoCella(const QVariant& value, TipoCella tipo);
    // What a cell of that type stores for a typed value (the rules of setValue).
    static QVariant valoreCella(const QVariant& value, TipoCella tipo);

private:
    struct Riga {
        qint64 rowid = 0; // 0: not stored yet
        QVector<QVariant> valori;
    };

    int requireField(const QString& field) const;
    void insertStored(Riga& riga);
    void updateStored(const Riga& riga, const QVector<QVariant>& prima);

    std::shared_ptr<Database> db_;
    TableFields fields_;
    int colonnaFiltro_;
    QVariant filtro_;
    QSqlRecord campi_;
    QVector<TipoCella> tipi_;
    QVector<QVariant> titoli_;
    std::vector<Riga> righe_;
    int inModifica_ = -1;
    QVector<QVariant> originali_; // the stored values of the row in edit
    PrimaDiScrivere primaDiScrivere_;
};

} // namespace grid

#pragma once

#include "core/TableFields.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class Database;
class QDataWidgetMapper;
class QWidget;

// One row of a table, as a form's controls see it: every field of the row shown as the text a
// control holds (numbers in their general form with a decimal point, Null as the empty text).
class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Kind = TableFields::Kind;

    explicit RowModel(TableFields fields, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const TableFields& fields() const { return fields_; }
    Kind kind(int column) const { return fields_.kinds[column]; }

    const QVariant& value(int column) const { return values_[column]; }
    // Replaces the row's values (all Null: no row) and tells the bound controls.
    void setValues(QVector<QVariant> values);

    // A stored value as a control shows it, and a control's text as the field stores it: Null for an
    // empty number, the number read with ValoreNumerico (decimal comma or point) otherwise.
    static QString displayText(const QVariant& value, Kind kind);
    static QVariant storedValue(const QString& text, Kind kind);

private:
    TableFields fields_;
    QVector<QVariant> values_;
};

// The binding of a form's controls to the fields of one row of a table, found by its key: the form's
// data control. Controls are mapped onto the row with a QDataWidgetMapper.
//
// - reload() reads the row again and shows it in every bound control;
// - commit() writes the controls whose text changed since the binding last showed the row, and only
//   those, then shows the stored row again. A value written meanwhile by another path (a split, the
//   caller's grid) is never put back from a control that still shows the old value;
// - edit() writes given fields together with the pending control changes, in one statement, then
//   shows the row again; a given field wins over a control bound to it.
//
// The table, the key and the bound fields must be the table's own (checked against the database's
// schema before any SQL is built); every value goes into SQL as a bound parameter.
class RowBinding : public QObject {
    Q_OBJECT
public:
    // Throws AppError 30002 when the table or the key field is not in the database.
    RowBinding(std::shared_ptr<Database> db, const QString& table,
               const QString& keyField = QStringLiteral("ID"), QObject* parent = nullptr);
    ~RowBinding() override;

    // Binds a control to a field through one of its properties (empty: its user property, else
    // "text"). Several controls may show one field. Throws AppError 30002 for a field the table lacks.
    void bind(QWidget* control, const QString& field, const QByteArray& property = {});
    // Binds a control that only shows the field (a value label): what code puts into it is never
    // written back, and stays until the field's value changes or another row is shown.
    void bindShown(QWidget* control, const QString& field, const QByteArray& property = "text");
    // How a value label shows its field, where the general form of the number is not what the user
    // reads (an output in whole watts); null values still show empty.
    using Formato = std::function<QString(double valore)>;
    void setFormato(QWidget* control, Formato formato);

    // Positions on the row whose key is `key` and shows it. False when there is no such row: the
    // controls then show empty texts and commit writes nothing.
    bool seek(qint64 key);
    // Leaves every row: the controls show empty texts and commit writes nothing.
    void clear();
    void reload();
    // Shows the row's value in a value label again, also where code has put a caption of its own.
    void showStored(QWidget* control);
    void commit();
    // The check of what a user typed into a bound control, run before its text is written: false
    // refuses it (the check has told the user why), and the control shows the stored value again.
    // Every write (commit, edit) runs the checks of the controls whose text changed.
    using Controllo = std::function<bool(const QString& testo)>;
    void setControllo(QWidget* control, Controllo controllo);
    // Runs the check of one control (of every checked control) whose text changed, as leaving it
    // does; false when a text was refused. Nothing is written.
    bool verifica(QWidget* control);
    bool verificaTutti();
    using Values = QList<QPair<QString, QVariant>>;
    void edit(const Values& values);
    // Writes the given fields only, in one statement, and shows the row again; a control whose text
    // the user is still changing keeps that text, unwritten and unchecked, and the held fields stay
    // held. For values code derives (emptied results) while the user types.
    void editOnly(const Values& values);
    // Holds fields for the row's next write (commit or edit), as an edit left open: nothing is written
    // now. A field given to that edit wins; a move to another row drops them.
    void stage(const Values& values);

    // A line of a form's table of bindings: the control and its field (through `property`, as bind
    // takes it; "text" for a value label), whether it only shows the field, the format it shows it in
    // and the check of what the user types into it.
    struct Campo {
        QWidget* control = nullptr;
        QString field;
        QByteArray property = {};
        bool mostrato = false;
        Formato formato = {};
        Controllo controllo = {};
    };
    // Binds every line of a form's table, in its order.
    void bind(const QList<Campo>& tabella);
    // A line that only shows its field, in the format given (none: as the field reads).
    static Campo mostrato(QWidget* control, const char* field, Formato formato = {});
    // The format of a number shown with that many decimals, rounded as the program rounds; the row
    // keeps it unrounded.
    static Formato decimali(int cifre);

    bool hasRow() const { return hasRow_; }
    qint64 key() const { return key_; }
    // A field of the row as last read; throws AppError 30002 for a field the table lacks.
    QVariant value(const QString& field) const;
    // The same as a number: Null and the empty text read 0, a stored text through ValoreNumerico.
    double number(const QString& field) const;
    // Whether the control's text differs from what the binding last showed in it.
    bool isChanged(const QWidget* control) const;

    const QString& table() const { return model_->fields().table; }
    RowModel* model() const { return model_; }
    QDataWidgetMapper* mapper() const { return mapper_; }
    Database& database() const { return *db_; }

private:
    struct Bound {
        QPointer<QWidget> control;
        int column;
        QByteArray property;
        QString shown;   // the text last put into the control
        bool written;    // a control the user edits: its changes are written back
        QVariant ultimo; // a value label: the field's value it last showed
        bool mostrato;
        Controllo controllo = {};
        Formato formato = {};
    };

    void add(QWidget* control, const QString& field, const QByteArray& property, bool written);
    void mostra(Bound& b);
    int requireColumn(const QString& field) const;
    QString controlText(const Bound& b) const;
    void write(const Values& extra, bool conControlli = true);
    void show();

    std::shared_ptr<Database> db_;
    QString keyField_;
    RowModel* model_;
    QDataWidgetMapper* mapper_;
    QList<Bound> bound_;
    Values staged_;
    qint64 key_ = 0;
    bool hasRow_ = false;
    bool shownOnce_ = false;
    qint64 shownKey_ = 0;
    bool shownHasRow_ = false;
};

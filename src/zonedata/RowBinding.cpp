/*
 * Keeps a form's widgets and one database row in step. RowModel holds the row's values and
 * converts them to and from control text; RowBinding loads the row by key, a mapper fills the
 * editable controls, and mostra fills the display-only labels. Each binding remembers in `shown`
 * the text last put into its control, and a write compares the control with it to find what the
 * user changed. commit, edit and editOnly all go through write(), which ends by reading the row
 * again, so `shown` matches the stored values once more.
 */
#include "zonedata/RowBinding.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"

#include <QDataWidgetMapper>
#include <QMetaProperty>
#include <QWidget>

// ------------------------------------------------------------------ RowModel

RowModel::RowModel(TableFields fields, QObject* parent)
    : QAbstractTableModel(parent), fields_(std::move(fields)), values_(fields_.names.size()) {}

int RowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

int RowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.names.size());
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() != 0 || index.column() >= values_.size()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return displayText(values_[index.column()], kind(index.column()));
    }
    return {};
}

// A short list is padded with Null, so clear() can pass an empty one to blank the row while
// value(column) stays valid for every field.
void RowModel::setValues(QVector<QVariant> values) {
    values.resize(fields_.names.size());
    values_ = std::move(values);
    if (!values_.isEmpty()) {
        // One signal over the whole row makes the mapper refill the editable controls mapped to
        // it.
        emit dataChanged(index(0, 0), index(0, int(values_.size()) - 1));
    }
}

QString RowModel::displayText(const QVariant& value, Kind kind) {
    if (value.isNull()) {
        return {};
    }
    // A stored text in a number field (older jobs hold some) is shown as it stands.
    if (kind == Kind::Text || value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    if (kind == Kind::Integer) {
        return QString::number(value.toLongLong());
    }
    return generalFormat(value.toDouble());
}

// Clearing a control means different things by kind: a text field stores the empty string, a
// number field stores Null, not 0. Blanks alone count as empty for a number.
QVariant RowModel::storedValue(const QString& text, Kind kind) {
    if (kind == Kind::Text) {
        return text;
    }
    if (text.trimmed().isEmpty()) {
        return QVariant();
    }
    const double number = modGenerale::ValoreNumerico(text);
    if (kind == Kind::Integer) {
        return qint64(CLng(number));
    }
    return number;
}

// ------------------------------------------------------------------ RowBinding

RowBinding::RowBinding(std::shared_ptr<Database> db, const QString& table, const QString& keyField,
                       QObject* parent)
    : QObject(parent), db_(std::move(db)) {
    TableFields fields = TableFields::read(*db_, table);
    fields.quoted(keyField); // the key must be a field of the table
    keyField_ = fields.names[fields.indexOf(keyField)];
    model_ = new RowModel(std::move(fields), this);
    mapper_ = new QDataWidgetMapper(this);
    // With manual submit the mapper only shows values. The way back is write(), which reads the
    // controls itself.
    mapper_->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper_->setModel(model_);
}

RowBinding::~RowBinding() = default;

// Field names given by callers pass through here before they become an index, so an unknown name
// ends in an exception and not in an out-of-range column.
int RowBinding::requireColumn(const QString& field) const {
    model_->fields().quoted(field); // throws for a field the table lacks
    return model_->fields().indexOf(field);
}

void RowBinding::bind(QWidget* control, const QString& field, const QByteArray& property) {
    add(control, field, property, true);
}

void RowBinding::bind(const QList<Campo>& tabella) {
    for (const Campo& c : tabella) {
        if (c.mostrato) {
            bindShown(c.control, c.field, c.property.isEmpty() ? QByteArray("text") : c.property);
        } else {
            bind(c.control, c.field, c.property);
        }
        // Format and check come after the binding because both setters search bound_ for the
        // control's entry and do nothing when it is not there yet.
        if (c.formato) {
            setFormato(c.control, c.formato);
        }
        if (c.controllo) {
            setControllo(c.control, c.controllo);
        }
    }
}

void RowBinding::bindShown(QWidget* control, const QString& field, const QByteArray& property) {
    add(control, field, property, false);
}

void RowBinding::add(QWidget* control, const QString& field, const QByteArray& property, bool written) {
    const int column = requireColumn(field);
    QByteArray name = property;
    if (name.isEmpty()) {
        // An unnamed property is taken from the widget class: `text` for a QLineEdit, `checked`
        // for a QCheckBox.
        const QMetaProperty user = control->metaObject()->userProperty();
        name = user.isValid() ? QByteArray(user.name()) : QByteArray("text");
    }
    if (written) {
        mapper_->addMapping(control, column, name);
    }
    // `shown` starts as the control's present text, so what the form put there beforehand does not
    // count as a user's change.
    bound_.append(
        {control, column, name, control->property(name.constData()).toString(), written, {}, false});
    // With a row already loaded, the new control must be filled now, since no show() follows a
    // bind.
    if (hasRow_) {
        Bound& b = bound_.last();
        if (written) {
            mapper_->toFirst();
        } else {
            mostra(b);
        }
        b.shown = controlText(b);
    }
}

// Puts the field's value into the control and remembers it in `ultimo`, which show() compares
// later. The format applies only to a value that is neither Null nor blank; a number stored as
// text is converted first. Editable controls carry no format, so a refused text goes back to the
// plain stored form.
void RowBinding::mostra(Bound& b) {
    const QVariant& valore = model_->value(b.column);
    if (b.control) {
        const QString testo = b.formato && !valore.isNull() && !valore.toString().trimmed().isEmpty()
                                  ? b.formato(valore.typeId() == QMetaType::QString
                                                  ? modGenerale::ValoreNumerico(valore.toString())
                                                  : valore.toDouble())
                                  : RowModel::displayText(valore, model_->kind(b.column));
        b.control->setProperty(b.property.constData(), testo);
    }
    b.ultimo = valore;
    b.mostrato = true;
}

// A control that has been destroyed reads as empty text; the QPointer has become null by then.
QString RowBinding::controlText(const Bound& b) const {
    return b.control ? b.control->property(b.property.constData()).toString() : QString();
}

// The key is kept even when no row has it, so a later reload() finds the row once it exists.
bool RowBinding::seek(qint64 key) {
    key_ = key;
    reload();
    return hasRow_;
}

void RowBinding::clear() {
    staged_.clear();
    key_ = 0;
    hasRow_ = false;
    model_->setValues({});
    show();
}

// Drops the staged fields and replaces unsaved text in the editable controls; write() collects
// both beforehand, and keeps copies when they must survive.
void RowBinding::reload() {
    staged_.clear();
    const TableFields& f = model_->fields();
    Query q = db_->query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(f.quotedTable(), f.quoted(keyField_)), {key_});
    QVector<QVariant> values(f.names.size());
    hasRow_ = q.next();
    if (hasRow_) {
        // Values are fetched by name, so the column order of SELECT * need not match the field
        // list.
        for (int i = 0; i < f.names.size(); ++i) {
            values[i] = q.value(f.names[i]);
        }
    }
    model_->setValues(std::move(values));
    show();
}

// Skips the changed-value test of show(), which would leave a caption in place while the field's
// value stays the same.
void RowBinding::showStored(QWidget* control) {
    for (Bound& b : bound_) {
        if (!b.written && b.control == control) {
            mostra(b);
            b.shown = controlText(b);
        }
    }
}

void RowBinding::show() {
    mapper_->toFirst();
    // On another row every value label shows its field; on the same row only those whose field
    // changed, so that a caption code put there stays until its field is written.
    const bool altraRiga = !shownOnce_ || shownKey_ != key_ || shownHasRow_ != hasRow_;
    shownOnce_ = true;
    shownKey_ = key_;
    shownHasRow_ = hasRow_;
    for (Bound& b : bound_) {
        if (!b.written) {
            const QVariant& valore = model_->value(b.column);
            // Null is tested separately because two QVariants can compare equal when one is a Null
            // text and the other an empty string.
            if (altraRiga || !b.mostrato || valore != b.ultimo || valore.isNull() != b.ultimo.isNull()) {
                mostra(b);
            }
        }
        // Read back from the widget, which may hold the text differently from how it was given;
        // keeping the model's text instead could make that difference look like typing.
        b.shown = controlText(b);
    }
}

// Only labels take a format. Their text is not written back, so rounding for display cannot reach
// the stored number.
void RowBinding::setFormato(QWidget* control, Formato formato) {
    for (Bound& b : bound_) {
        if (!b.written && b.control == control) {
            b.formato = formato;
            if (hasRow_) {
                mostra(b);
            }
        }
    }
}

void RowBinding::setControllo(QWidget* control, Controllo controllo) {
    for (Bound& b : bound_) {
        if (b.written && b.control == control) {
            b.controllo = controllo;
        }
    }
}

// Asks the check only about text that differs from `shown`. A refusal restores the stored value
// and updates `shown`, so the control counts as unchanged and a second call returns true.
bool RowBinding::verifica(QWidget* control) {
    bool accettato = true;
    for (Bound& b : bound_) {
        if (!b.written || b.control != control || !b.controllo || controlText(b) == b.shown) {
            continue;
        }
        if (!b.controllo(controlText(b))) {
            mostra(b);
            b.shown = controlText(b);
            accettato = false;
        }
    }
    return accettato;
}

// Goes on after a refusal, so one call checks every changed control.
bool RowBinding::verificaTutti() {
    bool accettati = true;
    for (Bound& b : bound_) {
        if (b.written && b.control && b.controllo && controlText(b) != b.shown && !verifica(b.control)) {
            accettati = false;
        }
    }
    return accettati;
}

void RowBinding::commit() {
    write({});
}

void RowBinding::edit(const Values& values) {
    write(values);
}

void RowBinding::editOnly(const Values& values) {
    write(values, false);
}

// Fields are appended, so when one is staged twice the later value wins in write().
void RowBinding::stage(const Values& values) {
    staged_ << values;
}

// Gathers changes by column, so a field appears once in the UPDATE however many sources give it.
// Later sources overwrite earlier ones: with "12" typed, 15 staged and 20 passed to edit(), 20 is
// written. Without a row nothing happens, and staged fields wait until a reload drops them.
void RowBinding::write(const Values& extra, bool conControlli) {
    if (!hasRow_) {
        return;
    }
    const TableFields& f = model_->fields();
    // Changed controls first, in binding order; a field given directly replaces a control's value.
    QVector<QVariant> changes(f.names.size());
    QVector<bool> changed(f.names.size(), false);
    // The texts a write of given fields only leaves pending, put back once the row is shown again.
    QList<QPair<int, QString>> inCorso;
    if (conControlli) {
        // A text its control's check refuses is put back to the stored value and not written.
        for (Bound& b : bound_) {
            if (b.written && b.control && controlText(b) != b.shown && b.controllo &&
                !b.controllo(controlText(b))) {
                mostra(b);
                b.shown = controlText(b);
            }
        }
        // Runs after the checks, so refused controls already look unchanged here. If two controls
        // on the same field changed, the one bound later wins.
        for (const Bound& b : bound_) {
            if (b.written && b.control && controlText(b) != b.shown) {
                changes[b.column] = RowModel::storedValue(controlText(b), f.kinds[b.column]);
                changed[b.column] = true;
            }
        }
    } else {
        for (int i = 0; i < bound_.size(); ++i) {
            const Bound& b = bound_[i];
            if (b.written && b.control && controlText(b) != b.shown) {
                inCorso.append({i, controlText(b)});
            }
        }
    }
    // Copied because the reload() below empties staged_, while editOnly must leave the held fields
    // held.
    const Values trattenuti = staged_;
    for (const Values* given :
         std::initializer_list<const Values*>{conControlli ? &staged_ : nullptr, &extra}) {
        if (given == nullptr) {
            continue;
        }
        for (const auto& [field, value] : *given) {
            const int column = requireColumn(field);
            changes[column] = value;
            changed[column] = true;
        }
    }
    QStringList sets;
    QStringList differ;
    QVariantList bound;
    QVariantList compared;
    for (int i = 0; i < f.names.size(); ++i) {
        if (changed[i]) {
            sets << f.quoted(f.names[i]) + QStringLiteral(" = ?");
            // IS NOT treats Null as a comparable value: a Null field given 5 counts as different,
            // where <> would yield Null and the row would be skipped.
            differ << f.quoted(f.names[i]) + QStringLiteral(" IS NOT ?");
            bound << changes[i];
            compared << changes[i];
        }
    }
    if (!sets.isEmpty()) {
        // A row that already holds every value is not written again (no disk sync for nothing).
        bound << key_;
        // Values must follow the order of the placeholders: the new values, the key, then the new
        // values again. Setting two fields to 1 and 2 binds 1, 2, key, 1, 2.
        bound << compared;
        db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND (%4)")
                      .arg(f.quotedTable(), sets.join(QStringLiteral(", ")), f.quoted(keyField_),
                           differ.join(QStringLiteral(" OR "))),
                  bound);
    }
    // Runs even when there was nothing to write, so a commit without changes still picks up what
    // other paths stored.
    reload();
    if (!conControlli) {
        staged_ = trattenuti;
        for (const auto& [i, testo] : inCorso) {
            // Only the control gets its text back. `shown` keeps the stored text, so the typing
            // still counts as a pending change for the next commit.
            Bound& b = bound_[i];
            if (b.control) {
                b.control->setProperty(b.property.constData(), testo);
            }
        }
    }
}

QVariant RowBinding::value(const QString& field) const {
    return model_->value(requireColumn(field));
}

double RowBinding::number(const QString& field) const {
    const QVariant v = value(field);
    if (v.isNull()) {
        return 0;
    }
    // A stored text such as "12,5" needs ValoreNumerico; QVariant's own conversion does not accept
    // the decimal comma and would give 0.
    if (v.typeId() == QMetaType::QString) {
        return modGenerale::ValoreNumerico(v.toString());
    }
    return v.toDouble();
}

bool RowBinding::isChanged(const QWidget* control) const {
    for (const Bound& b : bound_) {
        if (b.control == control) {
            return controlText(b) != b.shown;
        }
    }
    return false;
}

RowBinding::Campo RowBinding::mostrato(QWidget* control, const char* field, Formato formato) {
    return Campo{.control = control,
                 .field = QString::fromLatin1(field),
                 .mostrato = true,
                 .formato = std::move(formato)};
}

RowBinding::Formato RowBinding::decimali(int cifre) {
    // The digit count is captured by value because the returned function outlives this call.
    return [cifre](double valore) { return formatNumber(valore, cifre); };
}

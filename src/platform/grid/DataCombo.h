#pragma once

#include "platform/grid/Colonna.h"

#include <QComboBox>
#include <QList>

class QSqlQueryModel;
class QTableView;

namespace grid {

// The data-bound drop-down combo: its list is the rows of an SQL query model, shown in several columns
// under captions, and its text is one field of the chosen row (the value column). With an editable
// combo the user may also type a text that is in no row.
class DataCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr);

    // Binds the list to a query model (not owned) and names the field whose value is the combo's text.
    void bind(QSqlQueryModel* model, const QString& campoValore);
    // The columns of the drop-down list, left to right, with their captions; other fields are hidden.
    void setColonne(const QList<Colonna>& colonne);
    QStringList titoliVisibili() const;

    QSqlQueryModel* sqlModel() const { return model_; }
    const QString& campoValore() const { return campoValore_; }
    const QList<Colonna>& colonne() const { return colonne_; }

    // Shows a value as the combo's text: the row holding it becomes current; a value in no row is
    // shown as typed in an editable combo and leaves a list combo empty.
    void setTesto(const QString& testo);

    QTableView* vista() const { return vista_; }

private:
    void applicaColonne();

    QSqlQueryModel* model_ = nullptr;
    QTableView* vista_;
    QList<Colonna> colonne_;
    QString campoValore_;
};

} // namespace grid

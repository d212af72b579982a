/*
 * Fills a combo box from an SQL query model and shows its list as a table of several columns,
 * while the box itself shows one field. bind attaches the model, loads it whole and picks the text
 * column; setColonne stores the column list. Both end in applicaColonne, so they may be called in
 * either order.
 */
#include "platform/grid/DataCombo.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace grid {

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent), vista_(new QTableView(this)) {
    vista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista_->setSelectionMode(QAbstractItemView::SingleSelection);
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->verticalHeader()->hide();
    vista_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    vista_->horizontalHeader()->setStretchLastSection(true);
    vista_->setShowGrid(false);
    setView(vista_);
}

void DataCombo::bind(QSqlQueryModel* model, const QString& campoValore) {
    // Changing the model changes the current row, so the text is taken first and put back at the
    // end.
    const QString testo = currentText();
    model_ = model;
    campoValore_ = campoValore;
    setModel(model);
    if (model_ != nullptr) {
        // A query model loads its rows in batches and findText sees just the loaded ones.
        while (model_->canFetchMore()) {
            model_->fetchMore();
        }
        // A field missing from the query gives -1, and column 0 is used instead.
        setModelColumn(qMax(0, model_->record().indexOf(campoValore)));
    }
    applicaColonne();
    setTesto(testo);
}

void DataCombo::setColonne(const QList<Colonna>& colonne) {
    colonne_ = colonne;
    applicaColonne();
}

void DataCombo::applicaColonne() {
    if (model_ == nullptr || colonne_.isEmpty()) {
        return;
    }
    QHeaderView* header = vista_->horizontalHeader();
    for (int c = 0; c < model_->columnCount(); ++c) {
        vista_->setColumnHidden(c, true);
    }
    int posizione = 0;
    int larghezza = 0;
    for (const Colonna& colonna : colonne_) {
        const int c = model_->record().indexOf(colonna.campo);
        if (c < 0) {
            continue;
        }
        vista_->setColumnHidden(c, false);
        model_->setHeaderData(c, Qt::Horizontal, colonna.titolo);
        // Places are handed out in list order; a field missing from the query takes none.
        header->moveSection(header->visualIndex(c), posizione++);
        vista_->resizeColumnToContents(c);
        larghezza += vista_->columnWidth(c);
    }
    vista_->setMinimumWidth(larghezza + 24);
}

QStringList DataCombo::titoliVisibili() const {
    QStringList titoli;
    if (model_ == nullptr) {
        return titoli;
    }
    QHeaderView* header = vista_->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!vista_->isColumnHidden(c)) {
            titoli << model_->headerData(c, Qt::Horizontal).toString();
        }
    }
    return titoli;
}

void DataCombo::setTesto(const QString& testo) {
    const int riga = findText(testo, Qt::MatchExactly);
    setCurrentIndex(riga);
    // Making -1 current clears the edit text, so the typed text is set afterwards.
    if (riga < 0 && isEditable()) {
        setEditText(testo);
    }
}

} // namespace grid

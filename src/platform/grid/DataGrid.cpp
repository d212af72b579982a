#include "platform/grid/DataGrid.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>

namespace grid {

namespace {

// Paints the row background the grid's style gives; every other part of a cell as usual.
class DelegatoStile : public QStyledItemDelegate {
public:
    explicit DelegatoStile(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (std::optional<QColor> colore = grid_->coloreRiga(index.row())) {
            option->backgroundBrush = *colore;
            // A selected row keeps its colour, a shade darker, so the selection does not hide it.
            option->palette.setColor(QPalette::Highlight, colore->darker(135));
            option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
        }
    }

private:
    DataGrid* grid_;
};

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new DelegatoStile(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            emit rigaCliccata(index.row());
        }
    });
}

void DataGrid::bind(QSqlQueryModel* model) {
    if (model_ != nullptr) {
        disconnect(model_, nullptr, this, nullptr);
    }
    model_ = model;
    setModel(model);
    if (model_ != nullptr) {
        // A new query brings the fields back in query order with their own names.
        connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::applicaColonne);
    }
    applicaColonne();
}

void DataGrid::setColonne(const QList<Colonna>& colonne) {
    colonne_ = colonne;
    applicaColonne();
}

int DataGrid::colonnaDi(const QString& campo) const {
    if (model_ == nullptr) {
        return -1;
    }
    // QSqlRecord finds names without regard to case, as the program's fields are written.
    return model_->record().indexOf(campo);
}

void DataGrid::applicaColonne() {
    if (model_ == nullptr || colonne_.isEmpty()) {
        return;
    }
    QHeaderView* header = horizontalHeader();
    const int n = model_->columnCount();
    for (int c = 0; c < n; ++c) {
        setColumnHidden(c, true);
    }
    int posizione = 0;
    for (const Colonna& colonna : colonne_) {
        const int c = colonnaDi(colonna.campo);
        if (c < 0) {
            continue;
        }
        setColumnHidden(c, false);
        model_->setHeaderData(c, Qt::Horizontal, colonna.titolo);
        header->moveSection(header->visualIndex(c), posizione++);
    }
}

QStringList DataGrid::titoliVisibili() const {
    QStringList titoli;
    if (model_ == nullptr) {
        return titoli;
    }
    QHeaderView* header = horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!isColumnHidden(c)) {
            titoli << model_->headerData(c, Qt::Horizontal).toString();
        }
    }
    return titoli;
}

void DataGrid::setSolaLettura(bool solaLettura) {
    setEditTriggers(solaLettura ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

void DataGrid::setStileRiga(StileRiga stile) {
    stile_ = std::move(stile);
    viewport()->update();
}

std::optional<QColor> DataGrid::coloreRiga(int riga) const {
    if (!stile_ || riga < 0 || riga >= righe()) {
        return std::nullopt;
    }
    return stile_(riga);
}

void DataGrid::caricaTutto() {
    if (model_ == nullptr) {
        return;
    }
    while (model_->canFetchMore()) {
        model_->fetchMore();
    }
}

int DataGrid::righe() const {
    return model_ == nullptr ? 0 : model_->rowCount();
}

int DataGrid::rigaCorrente() const {
    QModelIndex corrente = currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

void DataGrid::setRigaCorrente(int riga) {
    if (model_ == nullptr || riga < 0 || riga >= righe()) {
        setCurrentIndex({});
        return;
    }
    int colonna = 0;
    QHeaderView* header = horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        if (!isColumnHidden(header->logicalIndex(v))) {
            colonna = header->logicalIndex(v);
            break;
        }
    }
    const QModelIndex index = model_->index(riga, colonna);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QVariant DataGrid::valore(int riga, const QString& campo) const {
    const int c = colonnaDi(campo);
    if (c < 0 || riga < 0 || riga >= righe()) {
        return {};
    }
    return model_->record(riga).value(c);
}

DataGrid::SospendiDisegno::SospendiDisegno(DataGrid& grid) : grid_(grid), eraAttivo_(grid.updatesEnabled()) {
    grid_.setUpdatesEnabled(false);
}

DataGrid::SospendiDisegno::~SospendiDisegno() {
    grid_.setUpdatesEnabled(eraAttivo_);
}

} // namespace grid

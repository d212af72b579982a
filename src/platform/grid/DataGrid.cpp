/*
 * Shows the rows of a query model or of an EditableRows model in a table, with chosen columns,
 * colours, notes and cell editing. bind picks one source and clears the other; modello, righe and
 * colonnaDi hide the difference from the rest. The delegate asks the grid for formats, notes and
 * styles while painting, and hands finished edits to scriviCella, digitaVoce or scegliVoce. These
 * write through azione, which reverts the row in edit when something throws. A row in edit is
 * written when the user leaves it or aggiornaRiga is called.
 */
#include "platform/grid/DataGrid.h"

#include "core/AppError.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/EditableRows.h"

#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace grid {

namespace {

// "The text matches no entry of the list: it has not been stored."
constexpr int TestoVoceNonInElenco = 895;

// The signs a number may be typed with.
const QRegularExpression& segniNumero() {
    // Every part is optional, so the unfinished forms met while typing, such as "-", "1," or "2e",
    // are accepted, and so is an empty box. One separator at most is allowed: in "1.000,5" the
    // comma is refused.
    static const QRegularExpression segni(
        QStringLiteral("^\\s*[+-]?[0-9]*[.,]?[0-9]*([eE][+-]?[0-9]*)?\\s*$"));
    return segni;
}

// A number in a column format: "0" or "0.00" (as many places as zeros after the point). Anything that
// is not a number shows as it is.
QString testoFormattato(const QVariant& valore, const QString& formato) {
    if (valore.isNull()) {
        return {};
    }
    bool numero = false;
    const double v = valore.toDouble(&numero);
    if (!numero) {
        return valore.toString();
    }
    // The places are the characters after the point: "0.00" has size 4 and its point at 1, so 4 -
    // 1 - 1 = 2. A format without a point gives 0 places.
    const int punto = formato.indexOf(QLatin1Char('.'));
    return formatNumber(v, punto < 0 ? 0 : int(formato.size() - punto - 1));
}

// Paints the row background the grid's style gives; every other part of a cell as usual. In the
// editable mode it makes the cell editors: a combo over the list of a drop-down column, a box that
// takes only the signs of a number in a number cell, a plain box otherwise.
class DelegatoStile : public QStyledItemDelegate {
public:
    explicit DelegatoStile(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        EditableRows* righe = grid_->righeModificabili();
        // Returning no editor leaves the cell closed to edits, even when the view's triggers ask
        // for one.
        if (righe == nullptr) {
            // Over a query only the columns marked editable take edits, and only numbers.
            if (!grid_->colonnaModificabile(index.column())) {
                return nullptr;
            }
            auto* box = new QLineEdit(parent);
            box->setFrame(false);
            box->setValidator(new QRegularExpressionValidator(segniNumero(), box));
            box->setAlignment(Qt::AlignRight);
            return box;
        }
        const QString campo = righe->record().fieldName(index.column());
        if (DataCombo* tendina = grid_->dropDown(campo);
            tendina != nullptr && tendina->sqlModel() != nullptr) {
            auto* combo = new DataCombo(parent);
            combo->setEditable(true);
            // Without NoInsert, Enter on a typed text would try to add it to the list, and this
            // list is the query model shared with the registered drop-down.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setFrame(false);
            combo->bind(tendina->sqlModel(), tendina->campoValore());
            combo->setColonne(tendina->colonne());
            // Completion proposes in its list and never puts a longer entry over what was typed:
            // "Sud" stays "Sud", not "Sud-Est".
            if (combo->completer() != nullptr) {
                combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
            }
            // The row may move or go while the list is open. A persistent index follows the cell
            // and turns invalid when its row is removed, so the pick is then dropped instead of
            // landing on another row.
            const QPersistentModelIndex cella(index);
            QObject::connect(combo, &QComboBox::activated, grid_, [grid = grid_, combo, cella](int riga) {
                if (!cella.isValid()) {
                    return;
                }
                const QString testo = combo->itemText(riga);
                // The editor goes first: the pick's hook may change other cells of the row.
                emit grid->itemDelegate()->closeEditor(combo, QAbstractItemDelegate::NoHint);
                grid->scegliVoce(cella, testo);
            });
            return combo;
        }
        auto* box = new QLineEdit(parent);
        box->setFrame(false);
        if (righe->tipoCella(index.column()) != TipoCella::Testo) {
            box->setValidator(new QRegularExpressionValidator(segniNumero(), box));
            box->setAlignment(Qt::AlignRight);
        }
        return box;
    }

    // The editor gets the raw value, not the formatted text. A cell holding 2.456 under the format
    // "0.00" opens as 2.456; setModelData compares against the same raw text, so closing it
    // untouched does not store a rounded number.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString testo = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<DataCombo*>(editor)) {
            combo->setTesto(testo);
        } else if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setText(testo);
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    // The model passed in is never written directly. Edits go through the grid, so that errors,
    // reverting and the hooks are handled in one place for typed and picked values alike.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (grid_->righeModificabili() == nullptr) {
            // A grid over a query never writes into its model: its cell writer stores the edit.
            if (auto* box = qobject_cast<QLineEdit*>(editor);
                box != nullptr && box->text() != index.data(Qt::EditRole).toString()) {
                grid_->scriviCella(index, box->text());
            }
            return;
        }
        QString testo;
        if (auto* combo = qobject_cast<DataCombo*>(editor)) {
            testo = combo->currentText();
            // A typed text is taken as the entry it names, whatever its letter case; an unchanged
            // cell starts no edit of its row.
            if (testo != index.data(Qt::EditRole).toString()) {
                grid_->digitaVoce(index, testo);
            }
            return;
        } else if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            testo = box->text();
        } else {
            return;
        }
        // An unchanged cell starts no edit of its row.
        if (testo != index.data(Qt::EditRole).toString()) {
            grid_->scriviCella(index, testo);
        }
    }

    // A cell's note is also its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip) {
            if (const QString nota = grid_->notaCella(index.row(), index.column()); !nota.isEmpty()) {
                QToolTip::showText(event->globalPos(), nota, view);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const Colonna* colonna = grid_->colonnaDelModello(index.column());
            colonna != nullptr && !colonna->formato.isEmpty()) {
            // The format works on the edit value, so a display text already shaped by the model is
            // not parsed again.
            option->text = testoFormattato(index.data(Qt::EditRole), colonna->formato);
        }
        // This comes after the format because it replaces the text. No value is lost: notaCella
        // gives a note just for a cell whose value is empty.
        if (const QString nota = grid_->notaCella(index.row(), index.column()); !nota.isEmpty()) {
            option->text = nota;
            option->font.setItalic(true);
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
        }
        // A cell's own style wins over the row colour; the two are not mixed. The row colour is
        // asked for only when the cell has no style.
        if (std::optional<StileCella> stile = grid_->stileCella(index.row(), index.column())) {
            option->backgroundBrush = stile->sfondo;
            // Without a text colour in the style, the palette's present one is kept, which for a
            // note is the placeholder colour set above. The same colour serves the selected state,
            // so the text does not change when the row is picked.
            const QColor testo = stile->testo.value_or(option->palette.color(QPalette::Text));
            option->palette.setColor(QPalette::Text, testo);
            option->palette.setColor(QPalette::Highlight, stile->sfondo.darker(135));
            option->palette.setColor(QPalette::HighlightedText, testo);
        } else if (std::optional<QColor> colore = grid_->coloreRiga(index.row())) {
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
    // In the editable mode, moving to another control of the window writes the row in edit, as leaving
    // the row does; a message box, a menu or the drop-down's own list coming up is no leaving.
    fuoco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* prima, QWidget* ora) {
        // The widget now focused is null when the whole application loses the focus, and a popup
        // is a window of its own; both cases leave the row in edit. A negative rigaInModifica
        // means that no row is being edited.
        if (righe_ != nullptr && righe_->rigaInModifica() >= 0 && prima != nullptr && contiene(prima) &&
            ora != nullptr && !contiene(ora) && ora->window() == window()) {
            azione([this] { righe_->writeRow(); });
        }
    });
}

DataGrid::~DataGrid() {
    // The focus leaves the grid while its widget parts go, after this object has stopped being a grid.
    disconnect(fuoco_);
}

// Shows the rows of a query. The old model's signals are cut first, so that a later reset of a
// model no longer shown cannot rearrange this grid's columns.
void DataGrid::bind(QSqlQueryModel* model) {
    if (QAbstractItemModel* prima = modello()) {
        disconnect(prima, nullptr, this, nullptr);
    }
    // modello prefers righe_ over model_, so it has to be cleared for the query to be the one in
    // use.
    righe_ = nullptr;
    model_ = model;
    setModel(model);
    if (model_ != nullptr) {
        // A new query brings the fields back in query order with their own names.
        connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::applicaColonne);
    }
    collegaCellaCorrente();
    applicaColonne();
}

// Shows editable rows. Edit triggers and selection mode are set here, so a caller wanting others
// must set them after binding.
void DataGrid::bind(EditableRows* righe) {
    if (QAbstractItemModel* prima = modello()) {
        disconnect(prima, nullptr, this, nullptr);
    }
    model_ = nullptr;
    righe_ = righe;
    setModel(righe);
    // Several rows may be selected at once because the Delete key removes the whole selection.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    if (righe_ != nullptr) {
        // A reset can bring other columns or another order, so the column list is applied again
        // each time.
        connect(righe_, &QAbstractItemModel::modelReset, this, &DataGrid::applicaColonne);
        collegaSelezione();
    }
    collegaCellaCorrente();
    applicaColonne();
}

void DataGrid::collegaCellaCorrente() {
    // Each model gets a selection model of its own: the signal follows the one in use.
    if (selectionModel() == nullptr) {
        return;
    }
    // Listeners get plain row and column numbers, with -1, -1 when no cell is current any more.
    // The column is the model's, not the visual place on screen.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& corrente, const QModelIndex& prima) {
                if (corrente.row() == prima.row() && corrente.column() == prima.column()) {
                    return;
                }
                if (corrente.isValid()) {
                    emit cellaCambiata(corrente.row(), corrente.column());
                } else {
                    emit cellaCambiata(-1, -1);
                }
            });
}

void DataGrid::collegaSelezione() {
    // Leaving a row writes it, as a data-bound grid writes the row the user has finished.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& corrente, const QModelIndex&) {
                // With row 3 in edit, moving to row 4 writes row 3, while coming back to row 3
                // writes nothing. Losing the current cell gives row -1 and therefore writes as
                // well.
                if (righe_ != nullptr && righe_->rigaInModifica() >= 0 &&
                    righe_->rigaInModifica() != corrente.row()) {
                    azione([this] { righe_->writeRow(); });
                }
            });
}

// The walk starts at the widget itself and goes up through the parents, so the grid, its viewport,
// an open cell editor and the parts of that editor all count as inside.
bool DataGrid::contiene(const QWidget* w) const {
    for (; w != nullptr; w = w->parentWidget()) {
        if (w == this) {
            return true;
        }
    }
    return false;
}

EditableRows* DataGrid::righeModificabili() const {
    return righe_.data();
}

QAbstractItemModel* DataGrid::modello() const {
    return righe_ != nullptr ? static_cast<QAbstractItemModel*>(righe_.data()) : model_;
}

// Runs a change through runCommand and tells whether it reached its end. When the body throws, the
// row in edit is reverted before the exception goes on to runCommand, and the result stays false
// because riuscita is set only after the body returns.
bool DataGrid::azione(const std::function<void()>& corpo) {
    bool riuscita = false;
    runCommand([&] {
        try {
            corpo();
            riuscita = true;
        } catch (...) {
            if (righe_ != nullptr) {
                righe_->revertRow();
            }
            throw;
        }
    });
    return riuscita;
}

// Sets a value from code. Unlike the edits made by the user this does not pass through azione, so
// an exception reaches the caller and the row is not reverted here.
void DataGrid::setValore(int riga, const QString& campo, const QVariant& valore) {
    if (righe_ == nullptr) {
        throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("La griglia non è modificabile"));
    }
    righe_->setValue(riga, campo, valore);
}

void DataGrid::confermaCella() {
    if (state() != QAbstractItemView::EditingState) {
        return;
    }
    // For the current cell indexWidget gives the open editor. commitData sends its text through
    // the delegate's setModelData, and closeEditor then ends the editing state without moving to
    // another cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataGrid::aggiornaRiga() {
    // The open editor is committed first; otherwise the row would be written without the text
    // still being typed. Exceptions from writeRow go to the caller.
    confermaCella();
    if (righe_ != nullptr) {
        righe_->writeRow();
    }
}

QList<int> DataGrid::righeSelezionate() const {
    QList<int> elenco;
    if (selectionModel() == nullptr) {
        return elenco;
    }
    for (const QModelIndex& i : selectionModel()->selectedRows()) {
        // The empty line at the end can be selected but is no row yet. With 5 rows it has index 5,
        // which this test drops.
        if (i.row() < righe()) {
            elenco << i.row();
        }
    }
    // selectedRows promises no order, while the delete hook and removeRighe are given the rows in
    // ascending order.
    std::sort(elenco.begin(), elenco.end());
    return elenco;
}

void DataGrid::eliminaSelezionate() {
    if (righe_ == nullptr) {
        return;
    }
    const QList<int> elenco = righeSelezionate();
    if (elenco.isEmpty()) {
        return;
    }
    // The hook sees the sorted rows and can stop the deletion by returning false. It is not called
    // when nothing is selected, and without a hook the rows are removed at once.
    if (primaDiEliminare_ && !primaDiEliminare_(elenco)) {
        return;
    }
    righe_->removeRighe(elenco);
}

void DataGrid::setDropDown(const QString& campo, DataCombo* tendina) {
    // Fields are keyed in lower case here and in dropDown, so "Citta" and "CITTA" find the same
    // list. Setting a field again replaces its earlier list.
    tendine_.insert(campo.toLower(), tendina);
}

DataCombo* DataGrid::dropDown(const QString& campo) const {
    return tendine_.value(campo.toLower()).data();
}

void DataGrid::setImpostaColonne(std::function<void()> hook) {
    impostaColonne_ = std::move(hook);
}

void DataGrid::setDopoScelta(std::function<void(int, const QString&)> hook) {
    dopoScelta_ = std::move(hook);
}

void DataGrid::setPrimaDiEliminare(std::function<bool(const QList<int>&)> hook) {
    primaDiEliminare_ = std::move(hook);
}

bool DataGrid::scriviCella(const QModelIndex& index, const QString& testo) {
    if (!index.isValid()) {
        return false;
    }
    if (righe_ == nullptr) {
        if (!scrittore_ || !colonnaModificabile(index.column()) || model_ == nullptr) {
            return false;
        }
        const QString campo = model_->record().fieldName(index.column());
        bool scritto = false;
        // Over a query two things must hold for true: the writer did not throw, and it reported
        // the edit as stored.
        const bool riuscita = azione([&] { scritto = scrittore_(index.row(), campo, testo); });
        return riuscita && scritto;
    }
    return azione([&] { righe_->setValue(index.row(), index.column(), testo); });
}

// Takes a text typed in a drop-down cell. A blank text, or a column without a bound list, is
// written as it stands; otherwise the text must name an entry or be accepted by the free-entry
// check.
bool DataGrid::digitaVoce(const QModelIndex& index, const QString& testo) {
    if (righe_ == nullptr || !index.isValid()) {
        return false;
    }
    const QString campo = righe_->record().fieldName(index.column());
    const DataCombo* tendina = dropDown(campo);
    if (tendina == nullptr || tendina->sqlModel() == nullptr || testo.trimmed().isEmpty()) {
        return scriviCella(index, testo);
    }
    const QSqlQueryModel& elenco = *tendina->sqlModel();
    const int colonna = elenco.record().indexOf(tendina->campoValore());
    for (int r = 0; colonna >= 0 && r < elenco.rowCount(); ++r) {
        const QString voce = elenco.data(elenco.index(r, colonna)).toString();
        // Outer spaces and letter case are ignored, and the entry's own spelling is stored: " sud
        // " becomes "Sud". Going through scegliVoce makes a typed entry run the same hook as a
        // picked one.
        if (voce.trimmed().compare(testo.trimmed(), Qt::CaseInsensitive) == 0) {
            return scegliVoce(index, voce);
        }
    }
    VoceLibera esito;
    if (voceLibera_) {
        // The check can answer with a value to store, possibly different from the typed text, or
        // with a reason for refusing. An accepted value goes through scriviCella, so the hook for
        // picked entries does not run.
        esito = voceLibera_(campo, testo.trimmed());
        if (esito.valore) {
            return scriviCella(index, *esito.valore);
        }
    }
    const Colonna* c = colonnaDelModello(index.column());
    const QString titolo = c != nullptr && !c->titolo.isEmpty() ? c->titolo : campo;
    const QString motivo = esito.motivo.isEmpty() ? modLingua::Testo(TestoVoceNonInElenco) : esito.motivo;
    // Nothing has been written at this point, so the cell keeps its former value and the row is
    // not put in edit by the refused text.
    messageBox(titolo + QLatin1Char('\n') + motivo, modLingua::Testo(67), MsgBox::OkOnly,
               MsgBox::Exclamation);
    return false;
}

bool DataGrid::scegliVoce(const QModelIndex& index, const QString& testo) {
    if (righe_ == nullptr || !index.isValid()) {
        return false;
    }
    const int riga = index.row();
    const QString campo = righe_->record().fieldName(index.column());
    return azione([&] {
        // The value goes in before the hook runs, so the hook can read it and fill other cells
        // from it. Both share one azione: if the hook throws, the picked value is reverted with
        // the rest of the row.
        righe_->setValue(riga, index.column(), testo);
        if (dopoScelta_) {
            dopoScelta_(riga, campo);
        }
    });
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // While a cell is being edited, Delete belongs to the text and must not remove rows.
    if (righe_ != nullptr && event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        runCommand([this] { eliminaSelezionate(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The view handles the double click first, so an editor it opens already exists when listeners
    // hear the signal.
    QTableView::mouseDoubleClickEvent(event);
    emit doppioClic();
}

void DataGrid::setTitolo(const QString& nomeColonna, const QString& titolo) {
    QAbstractItemModel* m = modello();
    for (Colonna& colonna : colonne_) {
        if (colonna.nomeColonna().compare(nomeColonna, Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The caption is stored in the list as well as in the model; otherwise the next reset
        // would bring the old one back through applicaColonne.
        colonna.titolo = titolo;
        if (const int c = colonnaDi(colonna.campo); m != nullptr && c >= 0) {
            m->setHeaderData(c, Qt::Horizontal, titolo);
            if (!isColumnHidden(c)) {
                allargaAlTitolo(c);
            }
        }
    }
}

void DataGrid::setStileSet(const QString& nome, const StileCella& stile) {
    stiliSet_.insert(nome.toLower(), stile);
    // Styles are read while painting and no model signal tells of a change in them, so a repaint
    // is asked for.
    viewport()->update();
}

void DataGrid::setStileCelle(StileCelle stile) {
    stileCelle_ = std::move(stile);
    viewport()->update();
}

const Colonna* DataGrid::colonnaDelModello(int colonnaModello) const {
    // colonnaDi gives -1 for a field missing from the query. Without this test an index of -1
    // would match such a column.
    if (colonnaModello < 0) {
        return nullptr;
    }
    // When two columns show the same field, the first in the list answers for it. The pointer
    // returned goes into colonne_ and must not be kept across a call to setColonne.
    for (const Colonna& colonna : colonne_) {
        if (colonnaDi(colonna.campo) == colonnaModello) {
            return &colonna;
        }
    }
    return nullptr;
}

std::optional<StileCella> DataGrid::stileCella(int riga, int colonnaModello) const {
    if (!stileCelle_ || riga < 0 || riga >= righe()) {
        return std::nullopt;
    }
    const Colonna* colonna = colonnaDelModello(colonnaModello);
    if (colonna == nullptr) {
        return std::nullopt;
    }
    // The style function only names a style; its look comes from the set filled by setStileSet. An
    // empty or unknown name means no style, and the cell then falls back to the row colour.
    const QString nome = stileCelle_(riga, colonna->nomeColonna());
    if (nome.isEmpty()) {
        return std::nullopt;
    }
    const auto trovato = stiliSet_.constFind(nome.toLower());
    if (trovato == stiliSet_.constEnd()) {
        return std::nullopt;
    }
    return *trovato;
}

QString DataGrid::testoCella(int riga, const QString& nomeColonna) const {
    for (const Colonna& colonna : colonne_) {
        if (colonna.nomeColonna().compare(nomeColonna, Qt::CaseInsensitive) == 0) {
            const QVariant v = valore(riga, colonna.campo);
            const QString testo =
                colonna.formato.isEmpty() ? v.toString() : testoFormattato(v, colonna.formato);
            // A cell with no text gives its note, so the result follows what the delegate paints.
            // An unknown column name gives an empty string.
            return testo.isEmpty() ? notaCella(riga, colonnaDi(colonna.campo)) : testo;
        }
    }
    return {};
}

void DataGrid::setNotaCella(NotaCella nota) {
    notaCella_ = std::move(nota);
    viewport()->update();
}

QString DataGrid::notaCella(int riga, int colonnaModello) const {
    if (!notaCella_ || riga < 0 || riga >= righe()) {
        return {};
    }
    const Colonna* colonna = colonnaDelModello(colonnaModello);
    QAbstractItemModel* m = modello();
    // A note stands in for a missing value, so a cell whose edit value has any text gets none. The
    // range test above also keeps the empty line at the end without notes.
    if (colonna == nullptr || m == nullptr ||
        !m->data(m->index(riga, colonnaModello), Qt::EditRole).toString().isEmpty()) {
        return {};
    }
    return notaCella_(riga, colonna->nomeColonna());
}

void DataGrid::setVoceLibera(ControlloVoceLibera controllo) {
    voceLibera_ = std::move(controllo);
}

void DataGrid::setScrittoreCelle(ScriviCellaQuery scrivi) {
    scrittore_ = std::move(scrivi);
}

bool DataGrid::colonnaModificabile(int colonnaModello) const {
    const Colonna* colonna = colonnaDelModello(colonnaModello);
    // A hidden column takes no edits even when it is marked editable.
    return colonna != nullptr && colonna->modificabile && !colonna->nascosta;
}

void DataGrid::setColonne(const QList<Colonna>& colonne) {
    colonne_ = colonne;
    // Without a model this does nothing; the stored list is applied when bind is called.
    applicaColonne();
}

int DataGrid::colonnaDi(const QString& campo) const {
    // QSqlRecord finds names without regard to case, as the program's fields are written.
    if (righe_ != nullptr) {
        return righe_->record().indexOf(campo);
    }
    if (model_ == nullptr) {
        return -1;
    }
    return model_->record().indexOf(campo);
}

void DataGrid::applicaColonne() {
    QAbstractItemModel* m = modello();
    if (m == nullptr) {
        return;
    }
    QHeaderView* header = horizontalHeader();
    const int n = m->columnCount();
    if (!colonne_.isEmpty()) {
        // Hiding everything first leaves out the fields the list does not name. With an empty list
        // this block is skipped and visibility is left as it was.
        for (int c = 0; c < n; ++c) {
            setColumnHidden(c, true);
        }
        int posizione = 0;
        for (const Colonna& colonna : colonne_) {
            const int c = colonnaDi(colonna.campo);
            if (c < 0) {
                continue;
            }
            setColumnHidden(c, colonna.nascosta);
            m->setHeaderData(c, Qt::Horizontal, colonna.titolo);
            // Only the visual order changes; model indexes stay the same. For fields id, nome,
            // citta and a list citta, nome, the first move gives citta, id, nome and the second
            // citta, nome, id. A listed but hidden column takes a place too.
            header->moveSection(header->visualIndex(c), posizione++);
        }
    }
    for (int c = 0; c < n; ++c) {
        if (!isColumnHidden(c)) {
            allargaAlTitolo(c);
        }
    }
    // The form's own set-up comes last: widths it sets win over the fit to the captions.
    if (impostaColonne_) {
        impostaColonne_();
    }
}

void DataGrid::allargaAlTitolo(int colonna) {
    // Only ever wider: a column the user or the form made wider keeps its width.
    const int titolo = horizontalHeader()->sectionSizeHint(colonna);
    if (columnWidth(colonna) < titolo) {
        setColumnWidth(colonna, titolo);
    }
}

QStringList DataGrid::titoliVisibili() const {
    QStringList titoli;
    QAbstractItemModel* m = modello();
    if (m == nullptr) {
        return titoli;
    }
    QHeaderView* header = horizontalHeader();
    // Walks the visual places, so the captions come out left to right as shown rather than in
    // query order.
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!isColumnHidden(c)) {
            titoli << m->headerData(c, Qt::Horizontal).toString();
        }
    }
    return titoli;
}

void DataGrid::setSolaLettura(bool solaLettura) {
    // bind to editable rows sets triggers of its own, so read-only has to be set after it. Turning
    // read-only off allows a double click or the edit key, not typing straight into a cell.
    setEditTriggers(solaLettura ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

void DataGrid::setStileRiga(StileRiga stile) {
    stile_ = std::move(stile);
    viewport()->update();
}

std::optional<QColor> DataGrid::coloreRiga(int riga) const {
    // The function is asked only about real rows, so it needs no range test of its own and the
    // empty line stays uncoloured.
    if (!stile_ || riga < 0 || riga >= righe()) {
        return std::nullopt;
    }
    return stile_(riga);
}

void DataGrid::caricaTutto() {
    if (model_ == nullptr) {
        return; // editable rows are read whole
    }
    // Until this has run, righe counts just the batches loaded so far, and valore returns nothing
    // for the rows beyond them.
    while (model_->canFetchMore()) {
        model_->fetchMore();
    }
}

// The number of real rows: the empty line of the editable mode is not counted, and a query counts
// only what has been loaded.
int DataGrid::righe() const {
    if (righe_ != nullptr) {
        return righe_->righe();
    }
    return model_ == nullptr ? 0 : model_->rowCount();
}

int DataGrid::rigaCorrente() const {
    QModelIndex corrente = currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

void DataGrid::setRigaCorrente(int riga) {
    QAbstractItemModel* m = modello();
    // In the editable mode the empty line may be current too.
    const int ultima = righe_ != nullptr ? righe() : righe() - 1;
    if (m == nullptr || riga < 0 || riga > ultima) {
        setCurrentIndex({});
        return;
    }
    int colonna = 0;
    QHeaderView* header = horizontalHeader();
    // The current cell goes to the leftmost visible column, since the view does not scroll to a
    // hidden one. Column 0 remains the choice when no column is visible.
    for (int v = 0; v < header->count(); ++v) {
        if (!isColumnHidden(header->logicalIndex(v))) {
            colonna = header->logicalIndex(v);
            break;
        }
    }
    const QModelIndex index = m->index(riga, colonna);
    setCurrentIndex(index);
    // This leaves the whole row selected and no other, also in the mode that allows several
    // selected rows.
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QVariant DataGrid::valore(int riga, const QString& campo) const {
    const int c = colonnaDi(campo);
    // An unknown field or a row out of range gives an invalid variant, which reads as an empty
    // text. A column found also proves that a model is bound, so model_ can be used below.
    if (c < 0 || riga < 0 || riga >= righe()) {
        return {};
    }
    if (righe_ != nullptr) {
        return righe_->value(riga, c);
    }
    return model_->record(riga).value(c);
}

// Stops repainting for as long as the object lives. The former state is remembered rather than
// assumed: a nested one finds updates off and leaves them off, so drawing resumes when the
// outermost ends, also after an exception.
DataGrid::SospendiDisegno::SospendiDisegno(DataGrid& grid) : grid_(grid), eraAttivo_(grid.updatesEnabled()) {
    grid_.setUpdatesEnabled(false);
}

DataGrid::SospendiDisegno::~SospendiDisegno() {
    grid_.setUpdatesEnabled(eraAttivo_);
}

} // namespace grid

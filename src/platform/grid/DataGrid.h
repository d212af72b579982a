#pragma once

#include "platform/grid/Colonna.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <optional>

class QSqlQueryModel;
class QSqlRecord;

namespace grid {

class DataCombo;
class EditableRows;

// A named set of cell colours: the text colour (none: the grid's own) and the background.
struct StileCella {
    std::optional<QColor> testo;
    QColor sfondo;
};

// The data-bound grid: a table view over the rows of an SQL query model, showing chosen fields in a
// chosen order under their captions and hiding every other field of the query. Rows are selected whole;
// the current row is the row the user last clicked (or the one code set), as a data control's current
// record. The column layout survives a refresh of the query.
//
// Bound to editable rows (EditableRows), the grid is editable: cells are edited in place, typing on the
// empty last line adds a row, Del deletes the selected rows. A row is written when the user leaves it
// (another row becomes current, or the focus moves to another control of the window) or when code asks
// (aggiornaRiga). A column may be linked to a drop-down (a DataCombo): its cells are edited with a combo
// showing the drop-down's list and columns, and a pick puts the value field's text into the cell.
// The moments a form hooks into: the column set-up, after a pick, before a row is written (on the
// rows, EditableRows::setPrimaDiScrivere) and before rows are deleted. A failure in a hook reached
// from the user's action is shown with its number and message and undoes the row's edit.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binds the grid to a query model, read-only. The model is not owned: keep it alive as long as the
    // grid.
    void bind(QSqlQueryModel* model);
    QSqlQueryModel* sqlModel() const { return model_; }
    // Binds the grid to editable rows (not owned), in the editable mode.
    void bind(EditableRows* righe);
    // Unbinds the grid from whichever it was bound to.
    void bind(std::nullptr_t) { bind(static_cast<QSqlQueryModel*>(nullptr)); }
    EditableRows* righeModificabili() const;

    // The fields shown, left to right, with their captions. A field the query does not hold is left out.
    void setColonne(const QList<Colonna>& colonne);
    const QList<Colonna>& colonne() const { return colonne_; }
    // The captions of the visible columns, left to right (what the user reads in the header).
    QStringList titoliVisibili() const;
    // Gives the column of that name (any letter case) a new caption; it is kept across new queries.
    void setTitolo(const QString& nomeColonna, const QString& titolo);

    // Named style sets of single cells. The cell style function is asked for a cell's set name when
    // the cell is painted (an empty name: no style); names are matched without regard to case.
    void setStileSet(const QString& nome, const StileCella& stile);
    using StileCelle = std::function<QString(int riga, const QString& nomeColonna)>;
    void setStileCelle(StileCelle stile);
    // The colours a cell shows by its style set; none for an unstyled cell or an unknown set.
    std::optional<StileCella> stileCella(int riga, int colonnaModello) const;
    // The text a cell shows: a number in its column's format, anything else as the delegate shows it;
    // an empty cell, its note.
    QString testoCella(int riga, const QString& nomeColonna) const;

    // Notes on empty cells: the function gives, for a cell of a row, why it holds no value (empty: no
    // note). The note is shown greyed in place of the value, and as the cell's tooltip.
    using NotaCella = std::function<QString(int riga, const QString& nomeColonna)>;
    void setNotaCella(NotaCella nota);
    // The note an empty cell shows; empty for a cell with a value, or without a note.
    QString notaCella(int riga, int colonnaModello) const;

    // Edits of a grid over a query: the columns marked editable take them, and the writer puts the
    // typed text of a row's field where it belongs (false: refused, the cell keeps its value).
    using ScriviCellaQuery = std::function<bool(int riga, const QString& campo, const QString& testo)>;
    void setScrittoreCelle(ScriviCellaQuery scrivi);
    bool colonnaModificabile(int colonnaModello) const;
    const Colonna* colonnaDelModello(int colonnaModello) const;

    void setSolaLettura(bool solaLettura);

    // Background of whole rows: the function gives a colour for a row, or none for the default look.
    using StileRiga = std::function<std::optional<QColor>(int riga)>;
    void setStileRiga(StileRiga stile);
    std::optional<QColor> coloreRiga(int riga) const;

    // The width the values of a column need (its caption aside).
    int larghezzaValori(int colonna) const { return sizeHintForColumn(colonna); }

    // Reads every row of the query, so that rowCount() is the whole result.
    void caricaTutto();
    int righe() const;

    // The current row, -1 when there is none.
    int rigaCorrente() const;
    void setRigaCorrente(int riga);
    // A field of a row, by name (any letter case); an invalid value for a field the query lacks.
    QVariant valore(int riga, const QString& campo) const;

    // ---- editable mode
    // Puts a value into a cell of the row (the rules of EditableRows::setValue); throws as it does.
    void setValore(int riga, const QString& campo, const QVariant& valore);
    // Puts the text of a cell still being edited into its row, and closes the cell's editor.
    void confermaCella();
    // Writes the row in edit (with its hook), after the cell being edited; a failure undoes its edit
    // and is passed on.
    void aggiornaRiga();
    // Deletes the selected rows after the hook before deletion agrees; the grid asks nothing itself.
    void eliminaSelezionate();
    // The selected rows (not the empty line), in order.
    QList<int> righeSelezionate() const;

    // Links a column, by its field, to a drop-down (not owned; null unlinks it).
    void setDropDown(const QString& campo, DataCombo* tendina);
    DataCombo* dropDown(const QString& campo) const;

    // The moment the grid lays out its columns (binding, a new query): the place to link drop-downs.
    void setImpostaColonne(std::function<void()> hook);
    // After a pick in a drop-down has put its text into the cell of that row and field.
    void setDopoScelta(std::function<void(int riga, const QString& campo)> hook);
    // Before rows are deleted: gives false to keep them.
    void setPrimaDiEliminare(std::function<bool(const QList<int>& righe)> hook);

    // What the cell editors call (and tests, in their place): puts a typed text into a cell, and a
    // text picked from a drop-down into a cell followed by the pick's hook. A failure is shown and
    // undoes the row's edit; false then.
    bool scriviCella(const QModelIndex& index, const QString& testo);
    bool scegliVoce(const QModelIndex& index, const QString& testo);
    // A text typed into a drop-down cell: one equal to an entry (ignoring letter case and outer
    // blanks) is that entry's pick; any other goes to the form's hook for texts off the list, which
    // may take it, and is otherwise refused with a message naming the column and the hook's reason,
    // the cell keeping its value. An empty text, or a column without a list, is written as typed.
    bool digitaVoce(const QModelIndex& index, const QString& testo);

    // What a form makes of a text typed into a drop-down cell that no entry equals: the text to store
    // in the cell (valore), or none to refuse it for `motivo` (empty: it matches no entry).
    struct VoceLibera {
        std::optional<QString> valore;
        QString motivo;
    };
    using ControlloVoceLibera = std::function<VoceLibera(const QString& campo, const QString& testo)>;
    void setVoceLibera(ControlloVoceLibera controllo);

    // Stops the grid from repainting while a long operation changes its rows, and repaints it once after.
    class SospendiDisegno {
    public:
        explicit SospendiDisegno(DataGrid& grid);
        ~SospendiDisegno();
        SospendiDisegno(const SospendiDisegno&) = delete;
        SospendiDisegno& operator=(const SospendiDisegno&) = delete;

    private:
        DataGrid& grid_;
        bool eraAttivo_;
    };

signals:
    // The user clicked a row (the current row has moved to it).
    void rigaCliccata(int riga);
    // A double click anywhere on the grid, rows or none.
    void doppioClic();
    // The current cell moved (another row or another column); -1 for a grid left without one.
    void cellaCambiata(int riga, int colonna);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applicaColonne();
    // Widens a column whose caption would be cut off to the caption's whole width.
    void allargaAlTitolo(int colonna);
    int colonnaDi(const QString& campo) const;
    QAbstractItemModel* modello() const;
    // Runs what the user started; a failure is shown and the row's edit undone.
    bool azione(const std::function<void()>& corpo);
    bool contiene(const QWidget* w) const;
    void collegaSelezione();
    void collegaCellaCorrente();

    QSqlQueryModel* model_ = nullptr;
    QPointer<EditableRows> righe_;
    QList<Colonna> colonne_;
    StileRiga stile_;
    QHash<QString, StileCella> stiliSet_; // by name, lower case
    StileCelle stileCelle_;
    NotaCella notaCella_;
    ControlloVoceLibera voceLibera_;
    ScriviCellaQuery scrittore_;
    QHash<QString, QPointer<DataCombo>> tendine_; // by field, lower case
    std::function<void()> impostaColonne_;
    std::function<void(int, const QString&)> dopoScelta_;
    std::function<bool(const QList<int>&)> primaDiEliminare_;
    QMetaObject::Connection fuoco_;
};

} // namespace grid

#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <optional>

class QSqlQueryModel;

namespace grid {

// A column a grid or a drop-down shows: the field of the bound query and its caption.
struct Colonna {
    QString campo;
    QString titolo;
};

// The data-bound grid: a table view over the rows of an SQL query model, showing chosen fields in a
// chosen order under their captions and hiding every other field of the query. Rows are selected whole;
// the current row is the row the user last clicked (or the one code set), as a data control's current
// record. The column layout survives a refresh of the query.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Binds the grid to a query model. The model is not owned: keep it alive as long as the grid.
    void bind(QSqlQueryModel* model);
    QSqlQueryModel* sqlModel() const { return model_; }

    // The fields shown, left to right, with their captions. A field the query does not hold is left out.
    void setColonne(const QList<Colonna>& colonne);
    // The captions of the visible columns, left to right (what the user reads in the header).
    QStringList titoliVisibili() const;

    void setSolaLettura(bool solaLettura);

    // Background of whole rows: the function gives a colour for a row, or none for the default look.
    using StileRiga = std::function<std::optional<QColor>(int riga)>;
    void setStileRiga(StileRiga stile);
    std::optional<QColor> coloreRiga(int riga) const;

    // Reads every row of the query, so that rowCount() is the whole result.
    void caricaTutto();
    int righe() const;

    // The current row, -1 when there is none.
    int rigaCorrente() const;
    void setRigaCorrente(int riga);
    // A field of a row, by name (any letter case); an invalid value for a field the query lacks.
    QVariant valore(int riga, const QString& campo) const;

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

private:
    void applicaColonne();
    int colonnaDi(const QString& campo) const;

    QSqlQueryModel* model_ = nullptr;
    QList<Colonna> colonne_;
    StileRiga stile_;
};

} // namespace grid

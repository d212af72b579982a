// The data-bound grid and drop-down combo over SQL query models: column choice, order and captions
// that survive a refresh, fields by name, the current row, row colours and suspended painting; named
// columns, cell style sets, formats, cell-change and double-click signals, and edits over a query.
#include "core/Database.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

struct Tabella {
    std::shared_ptr<Database> db = Database::inMemory();
    QSqlQueryModel model;
    Tabella() {
        db->execScript("CREATE TABLE Righe (ID INTEGER PRIMARY KEY, Nome TEXT, Valore REAL, Nota TEXT);"
                       "INSERT INTO Righe (Nome, Valore, Nota) VALUES ('a', 1.5, 'x'), ('b', 2.5, 'y'), "
                       "('c', 3.5, 'z');");
        ricarica();
    }
    void ricarica() { model.setQuery("SELECT * FROM Righe ORDER BY ID", db->connection()); }
};

} // namespace

TEST(DataGrid, ShowsTheChosenFieldsInOrderUnderTheirCaptionsAcrossARefresh) {
    Tabella t;
    grid::DataGrid grid;
    grid.bind(&t.model);
    grid.setColonne({{"valore", "Valore [W]"}, {"NOME", "Nome"}, {"Manca", "Assente"}});
    EXPECT_EQ(grid.titoliVisibili(), QStringList({"Valore [W]", "Nome"}));
    EXPECT_TRUE(grid.isColumnHidden(t.model.record().indexOf("ID")));
    EXPECT_TRUE(grid.isColumnHidden(t.model.record().indexOf("Nota")));

    t.db->exec("INSERT INTO Righe (Nome, Valore) VALUES ('d', 4.5)");
    t.ricarica();
    grid.caricaTutto();
    EXPECT_EQ(grid.titoliVisibili(), QStringList({"Valore [W]", "Nome"}));
    EXPECT_EQ(grid.righe(), 4);
    EXPECT_EQ(grid.valore(3, "nome").toString(), "d");
    EXPECT_FALSE(grid.valore(3, "Manca").isValid());
    EXPECT_FALSE(grid.valore(9, "Nome").isValid());
}

TEST(DataGrid, CurrentRowClicksColoursAndSuspendedPainting) {
    Tabella t;
    grid::DataGrid grid;
    grid.bind(&t.model);
    grid.setColonne({{"Nome", "Nome"}});
    EXPECT_EQ(grid.rigaCorrente(), -1);
    grid.setRigaCorrente(2);
    EXPECT_EQ(grid.rigaCorrente(), 2);
    grid.setRigaCorrente(7);
    EXPECT_EQ(grid.rigaCorrente(), -1);

    int cliccata = -1;
    QObject::connect(&grid, &grid::DataGrid::rigaCliccata, [&](int riga) { cliccata = riga; });
    emit grid.clicked(t.model.index(1, 1));
    EXPECT_EQ(cliccata, 1);

    grid.setStileRiga([&](int riga) -> std::optional<QColor> {
        return grid.valore(riga, "Valore").toDouble() > 2 ? std::optional<QColor>(Qt::green) : std::nullopt;
    });
    EXPECT_FALSE(grid.coloreRiga(0).has_value());
    EXPECT_EQ(grid.coloreRiga(1), QColor(Qt::green));
    EXPECT_FALSE(grid.coloreRiga(5).has_value());

    {
        grid::DataGrid::SospendiDisegno sospeso(grid);
        EXPECT_FALSE(grid.updatesEnabled());
    }
    EXPECT_TRUE(grid.updatesEnabled());
}

TEST(DataGrid, NamedColumnsKeepTheirPlaceHiddenAndTheirCaptionsAcrossANewQuery) {
    Tabella t;
    grid::DataGrid grid;
    grid.bind(&t.model);
    grid.setColonne(
        {{"ID", "", "ID", true}, {"Valore", "Valore", "Importo", false, "0.00"}, {"Nome", "Nome"}});
    EXPECT_EQ(grid.titoliVisibili(), QStringList({"Valore", "Nome"}));
    const int id = t.model.record().indexOf("ID");
    EXPECT_TRUE(grid.isColumnHidden(id));
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(id), 0); // hidden, but in its place

    // Captions are found by the column's own name, in any letter case; the field's name finds nothing.
    grid.setTitolo("importo", "Amount");
    grid.setTitolo("Valore", "Wrong");
    grid.setTitolo("nome", "Name");
    t.ricarica();
    EXPECT_EQ(grid.titoliVisibili(), QStringList({"Amount", "Name"}));
    EXPECT_EQ(grid.colonne()[1].titolo, "Amount");

    // The format rounds as the "0.00" format does; the field is still read by its own name.
    t.db->exec("UPDATE Righe SET Valore = 2.675 WHERE Nome = 'a'");
    t.ricarica();
    EXPECT_EQ(grid.testoCella(0, "Importo"), "2.68");
    EXPECT_EQ(grid.valore(0, "Valore").toDouble(), 2.675);
    EXPECT_EQ(grid.testoCella(0, "Nome"), "a");
}

TEST(DataGrid, CellStyleSetsAreFoundWithoutRegardToCaseAndPainted) {
    Tabella t;
    grid::DataGrid grid;
    grid.bind(&t.model);
    grid.setColonne({{"Nome", "Nome"}, {"Valore", "Valore"}});
    grid.setStileSet("Rosso", {QColor(Qt::white), QColor(255, 0, 0)});
    grid.setStileCelle([&](int riga, const QString& colonna) -> QString {
        if (colonna != "Valore") {
            return {};
        }
        return riga == 0 ? "rosso" : riga == 1 ? "Sconosciuto" : QString();
    });
    const int valore = t.model.record().indexOf("Valore");
    const int nome = t.model.record().indexOf("Nome");
    ASSERT_TRUE(grid.stileCella(0, valore).has_value());
    EXPECT_EQ(grid.stileCella(0, valore)->sfondo, QColor(255, 0, 0));
    EXPECT_FALSE(grid.stileCella(0, nome).has_value()); // only the cell the function names
    EXPECT_FALSE(grid.stileCella(1, valore).has_value());
    EXPECT_FALSE(grid.stileCella(2, valore).has_value());

    grid.resize(400, 200);
    grid.show();
    const QRect cella = grid.visualRect(t.model.index(0, valore));
    const QImage immagine = grid.viewport()->grab().toImage();
    EXPECT_EQ(immagine.pixelColor(cella.left() + 2, cella.center().y()), QColor(255, 0, 0));
}

TEST(DataGrid, ReportsCellChangesAndDoubleClicksAndWritesOnlyEditableColumnsThroughItsWriter) {
    Tabella t;
    grid::DataGrid grid;
    grid.bind(&t.model);
    grid.setColonne({{"Nome", "Nome"}, {"Valore", "Valore", {}, false, "0.00", true}});
    QList<QPair<int, int>> celle;
    QObject::connect(&grid, &grid::DataGrid::cellaCambiata, [&](int r, int c) { celle.append({r, c}); });
    int doppi = 0;
    QObject::connect(&grid, &grid::DataGrid::doppioClic, [&] { ++doppi; });
    const int valore = t.model.record().indexOf("Valore");
    const int nome = t.model.record().indexOf("Nome");
    grid.setCurrentIndex(t.model.index(1, nome));
    grid.setCurrentIndex(t.model.index(1, valore)); // another column of the same row
    grid.setCurrentIndex(t.model.index(1, valore)); // no move
    grid.setCurrentIndex({});
    EXPECT_EQ(celle, (QList<QPair<int, int>>{{1, nome}, {1, valore}, {-1, -1}}));

    // A double click is reported also where there is no row.
    QMouseEvent doppio(QEvent::MouseButtonDblClick, QPointF(5, 190), QPointF(5, 190), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    grid.resize(300, 200);
    QCoreApplication::sendEvent(grid.viewport(), &doppio);
    EXPECT_EQ(doppi, 1);

    QList<QString> scritti;
    grid.setScrittoreCelle([&](int riga, const QString& campo, const QString& testo) {
        scritti << QStringLiteral("%1 %2 %3").arg(riga).arg(campo, testo);
        return testo != "no";
    });
    EXPECT_TRUE(grid.colonnaModificabile(valore));
    EXPECT_FALSE(grid.colonnaModificabile(nome));
    EXPECT_TRUE(grid.scriviCella(t.model.index(2, valore), "1,5"));
    EXPECT_FALSE(grid.scriviCella(t.model.index(2, nome), "x"));
    EXPECT_FALSE(grid.scriviCella(t.model.index(0, valore), "no"));
    EXPECT_EQ(scritti, QList<QString>({"2 Valore 1,5", "0 Valore no"}));
    EXPECT_EQ(grid.valore(2, "Valore").toDouble(), 3.5); // the model is the writer's to refresh
}

// A caption is read whole: its column is at least as wide as the caption's text and the header's
// margins, after binding, a new query and a new caption; columns are only ever widened.
TEST(DataGrid, ColumnsAreWidenedToShowTheirWholeCaptions) {
    Tabella t;
    grid::DataGrid grid;
    grid.bind(&t.model);
    const QString lungo = QStringLiteral("Fabbisogno termico della zona [W]");
    grid.setColonne({{"Nome", lungo}, {"Valore", "V"}, {"Nota", "Nota"}});
    QHeaderView* header = grid.horizontalHeader();
    const int margini = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const auto intero = [&](const char* campo) {
        const int c = t.model.record().indexOf(campo);
        const QString titolo = t.model.headerData(c, Qt::Horizontal).toString();
        return grid.columnWidth(c) >= header->fontMetrics().horizontalAdvance(titolo) + margini;
    };
    const int valore = t.model.record().indexOf("Valore"), nota = t.model.record().indexOf("Nota");
    EXPECT_TRUE(intero("Nome"));
    EXPECT_EQ(grid.columnWidth(valore), header->defaultSectionSize()) << "a short caption is not narrowed";

    // A column made wider keeps its width through a new query; the long caption stays whole.
    grid.setColumnWidth(nota, 400);
    t.ricarica();
    EXPECT_TRUE(intero("Nome"));
    EXPECT_EQ(grid.columnWidth(nota), 400);

    // A new caption (another language) widens its column at once.
    grid.setTitolo("Valore", QStringLiteral("Portata d'acqua di progetto [l/h]"));
    EXPECT_TRUE(intero("Valore"));
    EXPECT_GT(grid.columnWidth(valore), header->defaultSectionSize());
}

TEST(DataCombo, TextIsTheValueFieldAndTheListShowsItsColumns) {
    Tabella t;
    grid::DataCombo combo;
    combo.setEditable(true);
    combo.bind(&t.model, "Valore");
    combo.setColonne({{"Valore", "Valore"}, {"Nome", "Descrizione"}});
    EXPECT_EQ(combo.titoliVisibili(), QStringList({"Valore", "Descrizione"}));
    EXPECT_EQ(combo.count(), 3);
    combo.setTesto("2.5");
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.currentText(), "2.5");
    combo.setTesto("9");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), "9");

    grid::DataCombo lista;
    lista.bind(&t.model, "Nome");
    lista.setTesto("nessuno");
    EXPECT_EQ(lista.currentText(), "");
    lista.setTesto("c");
    EXPECT_EQ(lista.currentText(), "c");
}

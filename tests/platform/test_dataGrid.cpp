// The data-bound grid and drop-down combo over SQL query models: column choice, order and captions
// that survive a refresh, fields by name, the current row, row colours and suspended painting.
#include "core/Database.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"

#include <QSqlQueryModel>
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

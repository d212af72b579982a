// The editable mode of the data-bound grid over rows of our own: rows addressed by rowid, cell types,
// the empty line that adds a row, writing a row when it is left, deletion, drop-down columns and the
// moments a form hooks into.
#include "core/AppError.h"
#include "core/Database.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/EditableRows.h"
#include "support/Errors.h"
#include "support/ScriptedUserInterface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QStyleOptionViewItem>
#include <QValidator>
#include <gtest/gtest.h>

namespace {

// A table without a key, as the element rows of a zone are kept, with rows of two groups.
std::shared_ptr<Database> dbConElementi() {
    auto db = Database::inMemory();
    db->execScript(
        "CREATE TABLE Elementi (Gruppo INTEGER, Nome TEXT, Valore DOUBLE, Numero DOUBLE, Nota TEXT);"
        "INSERT INTO Elementi VALUES (1, 'muro', 0.5, 10, NULL), (2, 'tetto', 0.3, 20, NULL), "
        "(1, 'muro', 0.5, 10, NULL), (1, 'vetro', 5.8, 4, 'n');");
    return db;
}

struct Griglia {
    ScriptedUiScope ui;
    std::shared_ptr<Database> db = dbConElementi();
    grid::EditableRows righe{db, QStringLiteral("Elementi"), QStringLiteral("Gruppo")};
    grid::DataGrid grid;

    Griglia() {
        righe.setTipoCella(QStringLiteral("Numero"), grid::TipoCella::Long);
        righe.select(1);
        grid.bind(&righe);
        grid.setColonne({{QStringLiteral("Nome"), QStringLiteral("Elemento")},
                         {QStringLiteral("Valore"), QStringLiteral("U")},
                         {QStringLiteral("Numero"), QStringLiteral("m²")}});
    }
    int conta(const QString& where = QStringLiteral("1")) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Elementi WHERE ") + where).toInt();
    }
    QModelIndex cella(int riga, const char* campo) {
        return righe.index(riga, righe.fieldIndex(QString::fromLatin1(campo)));
    }
    void seleziona(const QList<int>& elenco) {
        grid.selectionModel()->clearSelection();
        for (int r : elenco) {
            grid.selectionModel()->select(righe.index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    void premiCanc() {
        QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&grid, &canc);
    }
};

} // namespace

TEST(EditableRows, RowsOfTheFilterInStoredOrderAndTwoEqualRowsStayTwo) {
    auto db = dbConElementi();
    grid::EditableRows righe(db, QStringLiteral("Elementi"), QStringLiteral("gruppo"));
    righe.select(1);
    ASSERT_EQ(righe.righe(), 3);
    EXPECT_EQ(righe.rowCount(), 4); // and the empty line
    EXPECT_EQ(righe.value(2, QStringLiteral("Nome")).toString(), "vetro");
    EXPECT_EQ(righe.headerData(3, Qt::Vertical).toString(), "*");

    // Changing one of two equal rows leaves the other as it was.
    righe.setValue(0, QStringLiteral("Valore"), QStringLiteral("0,8"));
    righe.writeRow();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Elementi WHERE Nome = 'muro' AND Valore = 0.5").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Elementi WHERE Nome = 'muro' AND Valore = 0.8").toInt(), 1);

    // Deleting one of two equal rows leaves the other.
    righe.setValue(0, QStringLiteral("Valore"), 0.5);
    righe.writeRow();
    righe.removeRighe({1});
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Elementi WHERE Nome = 'muro'").toInt(), 1);
    EXPECT_EQ(righe.righe(), 2);
    righe.select(1);
    EXPECT_EQ(righe.righe(), 2);

    EXPECT_TRUE(
        throwsAppError(30002, [&] { grid::EditableRows(db, QStringLiteral("Manca"), QStringLiteral("x")); }));
    EXPECT_TRUE(throwsAppError(30002, [&] {
        grid::EditableRows(db, QStringLiteral("Elementi"), QStringLiteral("Gruppo; DROP TABLE Elementi"));
    }));
    EXPECT_TRUE(throwsAppError(30002, [&] { righe.setValue(0, QStringLiteral("Manca"), 1); }));
}

TEST(EditableRows, WhatACellTakesByItsType) {
    using grid::TipoCella;
    // typed text, cell type -> stored value (invalid: Null), or the error refusing it
    const struct {
        QVariant testo;
        TipoCella tipo;
        QVariant atteso;
        int errore;
    } cases[] = {
        {"0,25", TipoCella::Double, 0.25, 0},
        {" 1.5 ", TipoCella::Double, 1.5, 0},
        {"", TipoCella::Double, QVariant(), 0},
        {"   ", TipoCella::Double, QVariant(), 0},
        {"1,5 m", TipoCella::Double, QVariant(), 13},
        {"abc", TipoCella::Double, QVariant(), 13},
        {"2.5", TipoCella::Long, 2LL, 0}, // half to even
        {"3.5", TipoCella::Long, 4LL, 0},
        {"-2.5", TipoCella::Long, -2LL, 0},
        {"10,4", TipoCella::Long, 10LL, 0},
        {7.5, TipoCella::Long, 8LL, 0}, // a number given by code
        {"1e10", TipoCella::Long, QVariant(), 6},
        {"muro", TipoCella::Testo, "muro", 0},
        {"", TipoCella::Testo, QVariant(), 0},
    };
    for (const auto& c : cases) {
        const QString caso = c.testo.toString() + QStringLiteral(" / ") + QString::number(int(c.tipo));
        QVariant v;
        EXPECT_EQ(errorNumber([&] { v = grid::EditableRows::valoreCella(c.testo, c.tipo); }), c.errore)
            << caso.toStdString();
        if (c.errore == 0) {
            EXPECT_EQ(v.isNull(), c.atteso.isNull()) << caso.toStdString();
            if (!c.atteso.isNull()) {
                EXPECT_EQ(v.toString(), c.atteso.toString()) << caso.toStdString();
            }
        }
    }
    EXPECT_EQ(grid::EditableRows::testoCella(0.1 + 0.2, TipoCella::Double), "0.3");
    EXPECT_EQ(grid::EditableRows::testoCella(QVariant(), TipoCella::Long), "");

    // A refused value leaves the cell and starts no edit.
    auto db = dbConElementi();
    grid::EditableRows righe(db, QStringLiteral("Elementi"), QStringLiteral("Gruppo"));
    righe.select(2);
    EXPECT_FALSE(righe.setData(righe.index(0, righe.fieldIndex("Valore")), "x"));
    EXPECT_EQ(righe.value(0, QStringLiteral("Valore")).toDouble(), 0.3);
    EXPECT_EQ(righe.rigaInModifica(), -1);
}

TEST(EditableRows, ANewRowOnTheEmptyLineIsWrittenOnceWithTheHooksValues) {
    auto db = dbConElementi();
    grid::EditableRows righe(db, QStringLiteral("Elementi"), QStringLiteral("Gruppo"));
    int chiamate = 0;
    righe.setPrimaDiScrivere([&](QSqlRecord& r, bool nuova) {
        ++chiamate;
        EXPECT_TRUE(nuova);
        // A hidden field and a shown one, from the values typed.
        r.setValue(QStringLiteral("nota"), QStringLiteral("scritta"));
        r.setValue(QStringLiteral("Numero"), r.value(QStringLiteral("Valore")).toDouble() * 2);
    });
    righe.select(2);
    righe.setValue(1, QStringLiteral("Nome"), QStringLiteral("porta"));
    EXPECT_EQ(righe.righe(), 2);
    EXPECT_EQ(righe.rowCount(), 3);
    EXPECT_TRUE(righe.isNuova());
    righe.setValue(1, QStringLiteral("Valore"), QStringLiteral("1,5"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Elementi").toInt(), 4); // held until written
    righe.writeRow();
    righe.writeRow(); // nothing in edit: nothing written again
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(
        db->scalar("SELECT Gruppo || Nome || Valore || Numero || Nota FROM Elementi WHERE Nome = 'porta'")
            .toString(),
        "2porta1.53.0scritta");
    EXPECT_EQ(righe.value(1, QStringLiteral("Nota")).toString(), "scritta");

    // A new row dropped unwritten leaves the empty line where it was.
    righe.setValue(2, QStringLiteral("Nome"), QStringLiteral("x"));
    righe.revertRow();
    EXPECT_EQ(righe.righe(), 2);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Elementi").toInt(), 5);
}

TEST(EditableRows, AFailingHookOrWriteUndoesTheRowsEditAndWritesNothing) {
    auto db = dbConElementi();
    grid::EditableRows righe(db, QStringLiteral("Elementi"), QStringLiteral("Gruppo"));
    righe.setPrimaDiScrivere([](QSqlRecord& r, bool) {
        if (r.value(QStringLiteral("Nome")).toString() == QLatin1String("guasto")) {
            throw AppError(ErrorCodes::DivisionByZero);
        }
        r.setValue(QStringLiteral("Numero"), 1e12); // too large for a whole-number cell
    });
    righe.setTipoCella(QStringLiteral("Numero"), grid::TipoCella::Long);
    righe.select(1);

    righe.setValue(0, QStringLiteral("Nome"), QStringLiteral("guasto"));
    EXPECT_TRUE(throwsAppError(11, [&] { righe.writeRow(); }));
    EXPECT_EQ(righe.value(0, QStringLiteral("Nome")).toString(), "muro");
    EXPECT_EQ(righe.rigaInModifica(), -1);

    righe.setValue(3, QStringLiteral("Nome"), QStringLiteral("nuova"));
    EXPECT_TRUE(throwsAppError(6, [&] { righe.writeRow(); }));
    EXPECT_EQ(righe.righe(), 3);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Elementi WHERE Nome IN ('guasto', 'nuova')").toInt(), 0);
}

TEST(EditableRows, AWriteSetsOnlyTheChangedFieldsAndAGoneRowIsReported) {
    auto db = dbConElementi();
    grid::EditableRows righe(db, QStringLiteral("Elementi"), QStringLiteral("Gruppo"));
    righe.select(1);
    // Another path writes the note meanwhile; editing the value does not put the old note back.
    db->exec("UPDATE Elementi SET Nota = 'altrove' WHERE Nome = 'vetro'");
    righe.setValue(2, QStringLiteral("Valore"), 6);
    righe.writeRow();
    EXPECT_EQ(db->scalar("SELECT Nota || Valore FROM Elementi WHERE Nome = 'vetro'").toString(),
              "altrove6.0");

    db->exec("DELETE FROM Elementi WHERE Nome = 'vetro'");
    righe.setValue(2, QStringLiteral("Valore"), 7);
    EXPECT_TRUE(throwsAppError(3021, [&] { righe.writeRow(); }));
}

TEST(DataGridEditable, DelAsksTheHookOnceAndDeletesTheSelectedRowsTogether) {
    Griglia g;
    QList<QList<int>> chieste;
    bool risposta = false;
    g.grid.setPrimaDiEliminare([&](const QList<int>& r) {
        chieste << r;
        return risposta;
    });
    g.seleziona({0, 2, 3}); // the empty line is no row to delete
    g.premiCanc();
    ASSERT_EQ(chieste.size(), 1);
    EXPECT_EQ(chieste[0], QList<int>({0, 2}));
    EXPECT_EQ(g.conta("Gruppo = 1"), 3);

    risposta = true;
    g.seleziona({0, 2});
    g.premiCanc();
    EXPECT_EQ(chieste.size(), 2);
    EXPECT_EQ(g.conta("Gruppo = 1"), 1);
    EXPECT_EQ(g.righe.righe(), 1);
    EXPECT_EQ(g.conta("Gruppo = 2"), 1);
    EXPECT_TRUE(g.ui->boxes().empty()); // the grid itself asks nothing
}

TEST(DataGridEditable, LeavingARowWritesItAndAFailingHookIsShownAndUndone) {
    Griglia g;
    g.righe.setPrimaDiScrivere([](QSqlRecord& r, bool) {
        if (r.value(QStringLiteral("Numero")).toLongLong() > 100) {
            throw AppError(ErrorCodes::InvalidArgument, QStringLiteral("troppo"));
        }
    });
    g.grid.setRigaCorrente(0);
    EXPECT_TRUE(g.grid.scriviCella(g.cella(0, "Numero"), QStringLiteral("12,5")));
    EXPECT_EQ(g.conta("Numero = 12"), 0);
    g.grid.setRigaCorrente(1);
    EXPECT_EQ(g.conta("Numero = 12"), 1); // 12.5 half to even

    // A typed text the cell refuses is shown and the row's edit undone.
    g.ui->answer(MsgBox::Ok);
    EXPECT_FALSE(g.grid.scriviCella(g.cella(1, "Valore"), QStringLiteral("abc")));
    ASSERT_EQ(g.ui->boxes().size(), 1u);
    EXPECT_TRUE(g.ui->boxes()[0].title.endsWith(QStringLiteral("13")));
    EXPECT_TRUE(g.ui->boxes()[0].text.contains(QStringLiteral("abc")));

    // The hook's failure when the row is left: shown with its number and message, the edit undone.
    EXPECT_TRUE(g.grid.scriviCella(g.cella(1, "Numero"), QStringLiteral("500")));
    g.ui->answer(MsgBox::Ok);
    g.grid.setRigaCorrente(2);
    ASSERT_EQ(g.ui->boxes().size(), 2u);
    EXPECT_TRUE(g.ui->boxes()[1].title.endsWith(QStringLiteral("5")));
    EXPECT_TRUE(g.ui->boxes()[1].text.contains(QStringLiteral("troppo")));
    EXPECT_EQ(g.righe.value(1, QStringLiteral("Numero")).toInt(), 10);
    EXPECT_EQ(g.conta("Numero = 500"), 0);

    // Typing on the empty line adds a row; leaving it writes it into the group.
    EXPECT_TRUE(g.grid.scriviCella(g.cella(3, "Nome"), QStringLiteral("porta")));
    EXPECT_EQ(g.grid.righe(), 4);
    g.grid.aggiornaRiga();
    EXPECT_EQ(g.conta("Gruppo = 1 AND Nome = 'porta'"), 1);
}

TEST(DataGridEditable, DropDownColumnsPickIntoTheCellThenRunTheHook) {
    Griglia g;
    QSqlQueryModel lista;
    lista.setQuery(
        QStringLiteral("SELECT 'Muro pieno' AS Descr, 1.8 AS valore UNION ALL SELECT 'Vetro', 5.8"),
        g.db->connection());
    grid::DataCombo tendina;
    tendina.bind(&lista, QStringLiteral("Descr"));
    tendina.setColonne({{QStringLiteral("Descr"), QStringLiteral("Elemento")},
                        {QStringLiteral("valore"), QStringLiteral("Valore")}});

    int impostazioni = 0;
    g.grid.setImpostaColonne([&] {
        ++impostazioni;
        g.grid.setDropDown(QStringLiteral("nome"), &tendina);
    });
    g.righe.select(1); // a new query lays the columns out again
    EXPECT_EQ(impostazioni, 1);
    EXPECT_EQ(g.grid.dropDown(QStringLiteral("Nome")), &tendina);

    QList<QPair<int, QString>> scelte;
    g.grid.setDopoScelta([&](int riga, const QString& campo) {
        scelte << qMakePair(riga, campo);
        EXPECT_EQ(g.grid.valore(riga, QStringLiteral("Nome")).toString(), "Vetro"); // already in the cell
        g.grid.setValore(riga, QStringLiteral("Valore"), 5.8);
    });

    // The editor of the linked column is the drop-down's list under its captions.
    QStyleOptionViewItem opzioni;
    std::unique_ptr<QWidget> editor(
        g.grid.itemDelegate()->createEditor(g.grid.viewport(), opzioni, g.cella(0, "Nome")));
    auto* combo = qobject_cast<grid::DataCombo*>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->titoliVisibili(), QStringList({"Elemento", "Valore"}));
    // A number cell's editor takes only the signs of a number.
    std::unique_ptr<QWidget> numero(
        g.grid.itemDelegate()->createEditor(g.grid.viewport(), opzioni, g.cella(0, "Numero")));
    auto* box = qobject_cast<QLineEdit*>(numero.get());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->validator(), nullptr);
    QString t = QStringLiteral("12a");
    int pos = 0;
    EXPECT_EQ(box->validator()->validate(t, pos), QValidator::Invalid);
    t = QStringLiteral("12,5");
    EXPECT_NE(box->validator()->validate(t, pos), QValidator::Invalid);

    // Picking the second entry.
    g.grid.setRigaCorrente(2);
    g.grid.edit(g.cella(2, "Nome"));
    auto* aperto = qobject_cast<grid::DataCombo*>(g.grid.indexWidget(g.cella(2, "Nome")));
    ASSERT_NE(aperto, nullptr);
    aperto->setCurrentIndex(1);
    emit aperto->activated(1);
    QApplication::processEvents();
    ASSERT_EQ(scelte.size(), 1);
    EXPECT_EQ(scelte[0].first, 2);
    EXPECT_EQ(scelte[0].second, "Nome");
    g.grid.aggiornaRiga();
    EXPECT_EQ(g.conta("Nome = 'Vetro' AND Valore = 5.8"), 1);
}

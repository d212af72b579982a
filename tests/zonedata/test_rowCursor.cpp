/*
 * Checks RowCursor, which keeps a current row over a Qt SQL model and writes to the database by
 * the row's key. Moves change the position and announce it; writes go to the named table, after
 * which the model is read again and the cursor stays in place. The tests run it over an editable
 * table model and over a read-only query model. Edits made in the grid's model reach the database
 * only through commit.
 */
#include "ZoneFixture.h"
#include "zonedata/RowCursor.h"

#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <gtest/gtest.h>

namespace {

// The zone grid's model: the table in stored order, edits held until submitted.
struct Grid {
    // Declared before the model, which is built on this job's connection and must be destroyed
    // before it.
    ZoneJob job;
    QSqlTableModel model{nullptr, job.db->connection()};
    QList<qint64> ids;

    explicit Grid(int zones) {
        for (int i = 1; i <= zones; ++i) {
            // ids[i - 1] belongs to zone i, whose demand is 100 * i: the second zone, at row 1,
            // has 200.
            ids << job.zona(i, 1, QVariant(), QVariant(), 100 * i);
        }
        model.setTable(QStringLiteral("DatiZone"));
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        model.select();
    }
};

} // namespace

TEST(RowCursor, WalksTheRowsAndStopsBeforeTheFirstAndAfterTheLast) {
    Grid g(3);
    RowCursor c(&g.model, g.job.db, QStringLiteral("DatiZone"), 1);
    QList<int> seen;
    // Connected after the cursor is built on row 1, so the list holds only the moves made below.
    QObject::connect(&c, &RowCursor::rowChanged, [&](int r) { seen << r; });
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.key(), g.ids[1]);
    c.movePrevious();
    EXPECT_EQ(c.key(), g.ids[0]);
    c.movePrevious();
    EXPECT_TRUE(c.bof());
    EXPECT_FALSE(c.hasRow());
    EXPECT_EQ(errorNumber([&] { c.value(QStringLiteral("Zona")); }), 3021);
    c.movePrevious(); // stays before the first
    EXPECT_EQ(c.row(), -1);
    c.moveLast();
    c.moveNext();
    EXPECT_TRUE(c.eof());
    c.moveNext();
    EXPECT_EQ(c.row(), 3);
    c.moveFirst();
    EXPECT_EQ(c.value(QStringLiteral("zona")).toInt(), 1);
    // A move that cannot go further still announces its row, hence -1 twice and 3 twice. The rows
    // run from 0 to 2, so 3 is the place after the last.
    EXPECT_EQ(seen, (QList<int>{0, -1, -1, 2, 3, 3, 0}));
}

TEST(RowCursor, WritesByKeyAndStaysOnItsRow) {
    Grid g(3);
    RowCursor c(&g.model, g.job.db, QStringLiteral("DatiZone"), 2);
    // Another row changes meanwhile; the write names only the current row.
    g.job.db->exec(QStringLiteral("UPDATE DatiZone SET Fabbisogno = 7 WHERE ID = ?"), {g.ids[0]});
    c.setValues({{QStringLiteral("TipoDiCalcolo"), 3}, {QStringLiteral("Fabbisogno"), 123.25}});
    EXPECT_EQ(g.job.campo(g.ids[2], "TipoDiCalcolo").toInt(), 3);
    EXPECT_EQ(g.job.campo(g.ids[2], "Fabbisogno").toDouble(), 123.25);
    EXPECT_EQ(g.job.campo(g.ids[1], "Fabbisogno").toDouble(), 200); // other rows untouched
    EXPECT_EQ(c.row(), 2);
    // The model shows the new values.
    EXPECT_EQ(c.value(QStringLiteral("Fabbisogno")).toDouble(), 123.25);
    // Row 0 was changed directly in the database, so seeing 7 here shows that the write reread the
    // whole model and not just its own row.
    EXPECT_EQ(g.model.record(0).value(QStringLiteral("Fabbisogno")).toDouble(), 7);
    EXPECT_EQ(errorNumber([&] { c.setValue(QStringLiteral("Fabbisogno = 0 --"), 1); }), 30002);
}

TEST(RowCursor, CommitSavesTheGridsEditsAndRefreshKeepsTheRow) {
    Grid g(2);
    RowCursor c(&g.model, g.job.db, QStringLiteral("DatiZone"), 1);
    // With manual submit the new text stays in the model; without the commit, the refresh would
    // read the old one back.
    g.model.setData(g.model.index(1, g.model.fieldIndex(QStringLiteral("Descrizione"))),
                    QStringLiteral("Forno"));
    c.commit();
    c.refresh();
    EXPECT_EQ(g.job.campo(g.ids[1], "Descrizione").toString(), "Forno");
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(c.value(QStringLiteral("Descrizione")).toString(), "Forno");
    // A row deleted under the cursor: it keeps its place, within the rows that are left.
    g.job.db->exec(QStringLiteral("DELETE FROM DatiZone WHERE ID = ?"), {g.ids[1]});
    c.refresh();
    // One row is left, so position 1 equals the row count and is now the place after the last, not
    // a row.
    EXPECT_EQ(c.row(), 1);
    EXPECT_TRUE(c.eof());
}

TEST(RowCursor, WorksOverAQueryAndMovesTheViewsCurrentRow) {
    Grid g(3);
    QSqlQueryModel join;
    QSqlQuery q(g.job.db->connection());
    // The condition keeps zones 2 and 3, so row 0 of this model is ids[1], not ids[0].
    q.prepare(QStringLiteral("SELECT DatiZone.*, 1 AS Extra FROM DatiZone WHERE Zona >= ?"));
    q.addBindValue(2);
    q.exec();
    join.setQuery(std::move(q));
    QItemSelectionModel selection(&join);
    RowCursor c(&join, g.job.db, QStringLiteral("DatiZone"), 0);
    c.follow(&selection);
    // Following the selection sets its current row at once, before any move.
    EXPECT_EQ(selection.currentIndex().row(), 0);
    c.moveNext();
    EXPECT_EQ(selection.currentIndex().row(), 1);
    // QSqlQueryModel is read-only, so the value can only reach the table through a statement of
    // its own, using the row's ID.
    c.setValue(QStringLiteral("Fabbisogno"), 5);
    EXPECT_EQ(c.value(QStringLiteral("Fabbisogno")).toDouble(), 5); // the query ran again, with its value
    // Still two rows, so the bound 2 was kept when the query ran again; a condition compared with
    // Null would match none.
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.key(), g.ids[2]);
}

#include "DrawingFixture.h"
#include "platform/cad/DrawingTable.h"
#include "platform/cad/DrawingTableCache.h"

#include <functional>

namespace {

// A database of a few records of each kind, open in the fixture's control.
void contenuto(DrawingStore& dbc, const QString& path) {
    dbc.CreateDrawingDb(path);
    dbc.DefineLayer(QStringLiteral("ZONA"), 3, 0);
    dbc.SetCurrentLayer(QStringLiteral("ZONA"));
    for (int i = 0; i < 5; ++i) {
        dbc.AddLine(QStringLiteral("l%1").arg(i), i, 0, i + 1, 1);
    }
    dbc.BeginPolygon(QStringLiteral("zona"), 1, QString());
    dbc.AddVertex(0, 0);
    dbc.AddVertex(0, 10);
    dbc.AddVertex(10, 10);
    dbc.OpenDrawingDb(QString());
    dbc.OpenDrawingDb(path);
}

} // namespace

// A plan step keeps only what it replaces: rolled back, the table is as it was at the mark, whatever the
// step did to it, and the ids given during the step are not given again.
TEST_F(DrawingTest, RollingBackPutsTheTableBackAsAtTheMark) {
    struct Caso {
        const char* nome;
        std::function<void(DrawingStore&)> passo;
    };
    const Caso casi[] = {
        {"a field",
         [](DrawingStore& d) {
             d.Seek(QStringLiteral("El2"));
             d.SetField(QStringLiteral("VX1"), QStringLiteral("7"));
         }},
        {"a key",
         [](DrawingStore& d) {
             d.Seek(QStringLiteral("El2"));
             d.SetField(QStringLiteral("ID"), QStringLiteral("x9"));
         }},
        {"new records",
         [](DrawingStore& d) {
             d.AddLine(QString(), 1, 1, 2, 2);
             d.BeginPolygon(QString(), 1, QString());
             d.AddVertex(5, 5);
             d.AddVertex(6, 6);
             d.AddLine(QStringLiteral("a"), 0, 0, 0, 0); // sorts before the others
         }},
        {"deleted and packed",
         [](DrawingStore& d) {
             d.Seek(QStringLiteral("El1"));
             d.DeleteRecord();
             d.Pack();
         }},
        {"packed twice, the first and last records among those removed",
         [](DrawingStore& d) {
             d.UseRecordOrder();
             d.DeleteRecord(); // layer "0", record 1
             d.GoToRecord(d.RecordCount());
             d.DeleteRecord(); // the polygon's last vertex
             d.Seek(QStringLiteral("El3"));
             d.DeleteRecord();
             d.Pack();
             d.AddLine(QString(), 4, 4, 5, 5);
             d.Seek(QStringLiteral("El1"));
             d.DeleteRecord();
             d.GoToRecord(d.RecordCount());
             d.DeleteRecord(); // the line just added
             d.Pack();
         }},
        {"layers",
         [](DrawingStore& d) {
             d.DefineLayer(QStringLiteral("NUOVO"), 5, 1);
             d.HideLayer(QStringLiteral("ZONA"));
         }},
        {"the content replaced",
         [](DrawingStore& d) {
             DrawingStore altro;
             altro.OpenScratchDb();
             altro.AddLine(QStringLiteral("s"), 0, 0, 1, 1);
             d.ReplaceContentWith(std::move(altro));
         }},
        {"all of it in turn",
         [](DrawingStore& d) {
             d.AddLine(QString(), 1, 1, 2, 2);
             d.Seek(QStringLiteral("El3"));
             d.SetField(QStringLiteral("ID"), QStringLiteral("b"));
             d.Seek(QStringLiteral("El0"));
             d.DeleteRecord();
             d.Pack();
             d.Seek(QStringLiteral("Eb"));
             d.SetField(QStringLiteral("VY2"), QStringLiteral("3"));
             d.AddLine(QString(), 2, 2, 3, 3);
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        contenuto(dbc, base());
        const std::shared_ptr<DrawingTable> table = DrawingTableCache::instance().open(base());
        const DrawingTable prima(*table);
        const std::uint64_t versione = table->contentVersion();
        const std::size_t mark = table->beginUndo();
        caso.passo(dbc);
        const std::uint64_t contatore = table->idCounter();
        table->rollBack(mark);
        EXPECT_EQ(table->rows(), prima.rows());
        EXPECT_EQ(table->index(), prima.index());
        EXPECT_EQ(table->isDirty(), prima.isDirty());
        EXPECT_EQ(table->idCounter(), std::max(contatore, prima.idCounter()));
        EXPECT_NE(table->contentVersion(), versione) << "what a view read of the step is read again";
        // The table works on as before: its key order holds.
        dbc.Seek(QStringLiteral("El2"));
        EXPECT_TRUE(dbc.Found());
        dbc.OpenDrawingDb(QString());
    }
}

// Marks nest: an inner step kept is still rolled back with the outer one, an inner step rolled back
// leaves the outer one's changes.
TEST_F(DrawingTest, UndoMarksNest) {
    contenuto(dbc, base());
    const std::shared_ptr<DrawingTable> table = DrawingTableCache::instance().open(base());
    const DrawingTable prima(*table);
    const std::size_t esterno = table->beginUndo();
    dbc.AddLine(QStringLiteral("fuori"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("fuori"), 1, 1, 2, 2);
    const DrawingTable dopoEsterno(*table);

    std::size_t interno = table->beginUndo();
    dbc.Seek(QStringLiteral("El1"));
    dbc.SetField(QStringLiteral("ID"), QStringLiteral("dentro"));
    table->rollBack(interno);
    EXPECT_EQ(table->rows(), dopoEsterno.rows());
    EXPECT_EQ(table->index(), dopoEsterno.index());

    // Records appended right after the outer step's own go with the inner step alone.
    interno = table->beginUndo();
    dbc.AddLine(QString(), 2, 2, 3, 3);
    dbc.AddLine(QString(), 3, 3, 4, 4);
    table->rollBack(interno);
    EXPECT_EQ(table->rows(), dopoEsterno.rows());
    EXPECT_EQ(table->index(), dopoEsterno.index());

    interno = table->beginUndo();
    dbc.Seek(QStringLiteral("El1"));
    dbc.SetField(QStringLiteral("ID"), QStringLiteral("dentro"));
    dbc.DeleteRecord();
    dbc.Pack();
    table->endUndo(interno);
    table->rollBack(esterno);
    EXPECT_EQ(table->rows(), prima.rows());
    EXPECT_EQ(table->index(), prima.index());
    dbc.OpenDrawingDb(QString());
}

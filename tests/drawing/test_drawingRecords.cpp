/*
 * Checks the operations that work directly on the records of a drawing database: deleting an
 * entity, a layer's contents or the scratch rectangle, writing and reading a polygon's vertices,
 * and emptying the working database. Each test fills a file in a temporary folder through dbc,
 * lets go of it by opening an empty name, and runs the operation on the same store. The result is
 * read back by reopening the file or through keys(). Deleting by id leaves the store open, while
 * the polygon writer, the layer deletion and the emptying leave it closed.
 */
#include "core/JobFiles.h"
#include "drawing/DrawingRecords.h"
#include "platform/cad/DrawingStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DrawingRecords;

namespace {

class DrawingRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { path = JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCAppoggio")); }

    // The section letter and id of every record, in key order, marked "*" when deleted.
    QStringList keys() {
        // A store of its own reads the file, so neither the record position nor the open state of
        // dbc is touched, and the list shows what was written to the file.
        DrawingStore reader;
        reader.OpenDrawingDb(path);
        QStringList result;
        for (reader.UseKeyOrder(); !reader.Eof(); reader.Skip(1)) {
            result << reader.GetField(QStringLiteral("SECTION")) + reader.GetField(QStringLiteral("ID"));
        }
        return result;
    }

    // Declared before dbc, so the store is destroyed first and the folder is removed after it.
    QTemporaryDir folder;
    QString path;
    DrawingStore dbc;
};

} // namespace

TEST_F(DrawingRecordsTest, DeletingASharedIdRemovesOnlyItsFirstRecordAndLeavesTheDatabaseOpen) {
    dbc.CreateDrawingDb(path);
    dbc.AddLine(QStringLiteral("pipe"), 0, 0, 1, 0);
    dbc.AddLine(QStringLiteral("pipe"), 1, 0, 2, 0);
    dbc.AddLine(QStringLiteral("pipe"), 2, 0, 3, 0);
    dbc.OpenDrawingDb(QString());

    CancellaEntitaGrafica(dbc, path, QStringLiteral("pipe"));
    EXPECT_TRUE(dbc.isOpen());
    // The file began with four records, the layer 0 that comes with a new database and the three
    // lines, so exactly one has gone.
    EXPECT_EQ(dbc.RecordCount(), 3);
    dbc.Seek(QStringLiteral("Epipe"));
    // The key is section letter plus id, and the search lands on the first record left under it.
    // VX1 ran 0, 1, 2, so 1 here means that the line starting at 0 was the one deleted.
    EXPECT_EQ(dbc.GetField(QStringLiteral("VX1")), QStringLiteral("1"));

    CancellaEntitaGrafica(dbc, path, QStringLiteral("nothing")); // no such id: unchanged
    EXPECT_EQ(dbc.RecordCount(), 3);
}

TEST_F(DrawingRecordsTest, PolygonVerticesRoundTripThroughWriterAndReader) {
    dbc.CreateDrawingDb(path);
    dbc.OpenDrawingDb(QString());
    std::vector<VerticePoligono> outline(4);
    outline[0].X = 99; // element 0 is not written
    outline[1] = {QString(), 0, 0, QString()};
    outline[2] = {QString(), 0, 12.5, QString()};
    outline[3] = {QString(), 30, 12.5, QString()};
    ScriviPoligonoLocale(dbc, path, outline);
    EXPECT_FALSE(dbc.isOpen());

    dbc.OpenDrawingDb(path);
    dbc.Seek(QStringLiteral("E"));
    const QString id = dbc.CurrentId();
    EXPECT_EQ(dbc.GetField(QStringLiteral("DESCR")), QStringLiteral("POLYGON   7"));
    dbc.OpenDrawingDb(QString());

    // One element more than the three vertices need, so that element 4 would show a first vertex
    // repeated to close the outline.
    std::vector<VerticePoligono> read(5);
    read[0].Nome = QStringLiteral("untouched");
    LeggiVerticiPoligono(dbc, path, id, read);
    EXPECT_EQ(read[0].Nome, QStringLiteral("untouched"));
    EXPECT_EQ(read[1].Nome, id);
    EXPECT_DOUBLE_EQ(read[2].Y, 12.5);
    EXPECT_DOUBLE_EQ(read[3].X, 30);
    EXPECT_TRUE(read[4].Nome.isEmpty()); // three vertices only, no closing repetition

    // A smaller array takes what fits; an id without vertices leaves the array as it was.
    std::vector<VerticePoligono> two(3);
    // Only elements 1 and 2 can be filled here, since element 0 is skipped, so the third vertex is
    // dropped.
    LeggiVerticiPoligono(dbc, path, id, two);
    EXPECT_DOUBLE_EQ(two[2].Y, 12.5);
    std::vector<VerticePoligono> none(2);
    LeggiVerticiPoligono(dbc, path, QStringLiteral("0000009999"), none);
    EXPECT_TRUE(none[1].Nome.isEmpty());
}

TEST_F(DrawingRecordsTest, WritingAnArrayWithOnlyElementZeroMakesAPolygonWithoutVertices) {
    dbc.CreateDrawingDb(path);
    dbc.OpenDrawingDb(QString());
    ScriviPoligonoLocale(dbc, path, std::vector<VerticePoligono>(1));
    EXPECT_EQ(keys(), QStringList({"E0000000001", "L0"}));
}

TEST_F(DrawingRecordsTest, DeletingLayerTwoVisitsEveryRecordOnce) {
    dbc.CreateDrawingDb(path);
    // Layers are numbered in the order they are defined, after the layer 0 of a new database:
    // LOCALE becomes 1 and MODIFICA 2.
    dbc.DefineLayer(QStringLiteral("LOCALE"), 7, 3);
    dbc.DefineLayer(QStringLiteral("MODIFICA"), 6, 0);
    // Neighbouring records on layer 2, so a walk that skipped one after a deletion would miss it.
    for (const char* layer : {"MODIFICA", "MODIFICA", "LOCALE", "MODIFICA", "MODIFICA"}) {
        dbc.SetCurrentLayer(QLatin1String(layer));
        dbc.AddLine(QString(), 0, 0, 1, 1);
    }
    dbc.OpenDrawingDb(QString());

    CancellaLayerTemporaneo(dbc, path);
    EXPECT_FALSE(dbc.isOpen());
    dbc.OpenDrawingDb(path);
    EXPECT_EQ(dbc.RecordCount(), 4); // three layers and the one line on LOCALE
    dbc.Seek(QStringLiteral("E"));
    EXPECT_EQ(dbc.GetField(QStringLiteral("LAYER")), QStringLiteral("1         "));
    dbc.Skip(1);
    EXPECT_EQ(dbc.GetField(QStringLiteral("SECTION")), QStringLiteral("L"));
}

TEST_F(DrawingRecordsTest, TheRubberRectangleGoesAndOtherScratchEntitiesStay) {
    dbc.CreateDrawingDb(path);
    for (const char* id : {"a", "b", "d", "z", "c"}) {
        dbc.AddLine(QLatin1String(id), 0, 0, 1, 1);
    }
    dbc.OpenDrawingDb(QString());
    CancellaRettangoloTemporaneo(dbc, path);
    EXPECT_EQ(keys(), QStringList({"Ed", "Ez", "L0"}));
    CancellaRettangoloTemporaneo(dbc, path); // nothing left to delete
    EXPECT_EQ(keys(), QStringList({"Ed", "Ez", "L0"}));
}

TEST_F(DrawingRecordsTest, EmptyingTheWorkingDatabaseKeepsLayersAndOtherBlocks) {
    dbc.CreateDrawingDb(path);
    dbc.DefineLayer(QStringLiteral("LINEA"), 1, 0);
    dbc.BeginBlock(QStringLiteral("CENTRALE"));
    dbc.AddLine(QString(), -1, -1, 1, -1);
    dbc.EndBlock();
    // Taken while the block just ended is the current record; both its B and its N key carry this
    // id.
    const QString centrale = dbc.CurrentId();
    dbc.BeginBlock(QStringLiteral("PILASTRO"));
    dbc.AddLine(QString(), -0.25, -0.25, 0.25, -0.25);
    dbc.AddLine(QString(), 0.25, -0.25, 0.25, 0.25);
    dbc.EndBlock();
    dbc.AddLine(QStringLiteral("a"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("z"), 0, 0, 1, 1);
    dbc.InsertBlock(QString(), QStringLiteral("PILASTRO"), 5, 5, 100, 100, 0, QString());
    dbc.OpenDrawingDb(QString());

    SvuotaDatabaseAppoggio(dbc, path);
    EXPECT_FALSE(dbc.isOpen());
    // PILASTRO's definition goes along with its insert and the lines a and z; of the blocks only
    // CENTRALE is left.
    EXPECT_EQ(keys(), QStringList({"B" + centrale, "L0", "L1", "N" + centrale}));

    // Without a PILASTRO block only the entities go.
    dbc.OpenDrawingDb(path);
    dbc.AddLine(QStringLiteral("w"), 0, 0, 1, 1);
    dbc.OpenDrawingDb(QString());
    SvuotaDatabaseAppoggio(dbc, path);
    EXPECT_EQ(keys(), QStringList({"B" + centrale, "L0", "L1", "N" + centrale}));
}

// A DXF background is drawn, and its extents read, exactly as the same drawing imported into a
// database of the control would be.
#include "ViewFixture.h"
#include "core/AppError.h"
#include "platform/cad/DxfFile.h"
#include "platform/cad/PlanShapes.h"

#include <QFile>

namespace {

// The control with its background's shapes in view, as the renderer gets them.
class BackgroundProbe : public DrawingControl {
public:
    const ShapeList& vector() const { return background_.vector; }
};

QByteArray dxf(const QByteArray& tables, const QByteArray& blocks, const QByteArray& entities) {
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + tables + "0\nENDTAB\n0\nENDSEC\n" +
           "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + "0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

QByteArray layer(const char* name, int colour) {
    return "0\nLAYER\n2\n" + QByteArray(name) + "\n70\n0\n62\n" + QByteArray::number(colour) +
           "\n6\nCONTINUOUS\n";
}

QByteArray block(const char* name, double x, double y, const QByteArray& members) {
    return "0\nBLOCK\n8\n0\n2\n" + QByteArray(name) + "\n70\n0\n10\n" + QByteArray::number(x) + "\n20\n" +
           QByteArray::number(y) + "\n30\n0\n" + members + "0\nENDBLK\n8\n0\n";
}

QByteArray line(const char* layerName, double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n" + QByteArray(layerName) + "\n10\n" + QByteArray::number(x1, 'g', 17) + "\n20\n" +
           QByteArray::number(y1, 'g', 17) + "\n11\n" + QByteArray::number(x2, 'g', 17) + "\n21\n" +
           QByteArray::number(y2, 'g', 17) + "\n";
}

QByteArray insert(const char* layerName, const char* blockName, double x, double y, double scale,
                  double rotation) {
    return "0\nINSERT\n8\n" + QByteArray(layerName) + "\n2\n" + QByteArray(blockName) + "\n10\n" +
           QByteArray::number(x) + "\n20\n" + QByteArray::number(y) + "\n41\n" + QByteArray::number(scale) +
           "\n42\n" + QByteArray::number(scale) + "\n50\n" + QByteArray::number(rotation) + "\n";
}

// Blocks inside blocks, a loop, a block inserting itself, an unknown block, members on a hidden layer
// and on layer "0", entities on a layer the tables do not name, a hidden layer reaching farthest, and
// every kind the reader keeps, with coordinates of more digits than a record holds.
QByteArray everyCase() {
    const QByteArray tables =
        layer("MURI", 1) + layer("ARREDI", 3) + "0\nLAYER\n2\nNASCOSTO\n70\n0\n62\n-5\n";
    const QByteArray blocks =
        block("PORTA", 1, 1,
              line("0", 1, 1, 2, 1) + line("NASCOSTO", 1, 1, 1, 9) + line("ARREDI", 1, 1, 1.5, 3) +
                  "0\nCIRCLE\n8\n0\n10\n1.5\n20\n1.5\n40\n0.25\n") +
        block("STANZA", 0, 0, line("MURI", 0, 0, 4, 0) + insert("0", "PORTA", 2, 0, 0.5, 30)) +
        block("ANELLO_A", 0, 0, line("0", 0, 0, 1, 1) + insert("0", "ANELLO_B", 1, 1, 1, 0)) +
        block("ANELLO_B", 0, 0, line("0", 0, 0, -1, 1) + insert("0", "ANELLO_A", -1, 1, 1, 0)) +
        block("SE_STESSO", 0, 0, line("0", 0, 0, 0, 2) + insert("0", "SE_STESSO", 0, 2, 1, 0));
    const QByteArray entities =
        line("MURI", 0.1234567890123456789, -3.3333333333333335, 1e-7, 98765.4321987654) +
        line("NUOVO", -12.5, 7, 3, 7) + insert("ARREDI", "STANZA", 10, 10, 2, 45) +
        insert("MURI", "ANELLO_A", -5, -5, 1, 0) + insert("MURI", "SE_STESSO", 20, 0, 1.5, 0) +
        insert("MURI", "SCONOSCIUTO", 500, 500, 1, 0) +
        "0\nARC\n8\nMURI\n10\n3\n20\n4\n40\n2.5\n50\n10\n51\n200\n" +
        "0\nLWPOLYLINE\n8\nARREDI\n90\n3\n70\n1\n10\n0\n20\n0\n10\n6\n20\n0\n10\n3\n20\n5\n" +
        "0\nLWPOLYLINE\n8\nARREDI\n90\n1\n70\n1\n10\n8\n20\n8\n" +
        "0\nLWPOLYLINE\n8\nMURI\n90\n3\n70\n0\n10\n0\n20\n9\n10\n2\n20\n9\n10\n2\n20\n11\n" +
        "0\nPOINT\n8\nMURI\n10\n-2\n20\n-2\n" + "0\nCIRCLE\n8\nARREDI\n10\n5\n20\n5\n40\n1.125\n" +
        "0\nTEXT\n8\nMURI\n10\n1\n20\n12\n40\n0.8\n1\nLocale caldaia\n50\n30\n" +
        "0\nTEXT\n8\nMURI\n10\n0\n20\n0\n11\n6\n21\n14\n40\n0.5\n1\nCentrato\n72\n1\n" +
        "0\nMTEXT\n8\nARREDI\n10\n2\n20\n16\n40\n0.6\n1\n{\\fArial;Due}\\Prighe\n" +
        line("NASCOSTO", -40, -40, -39, -39);
    return dxf(tables, blocks, entities);
}

void expectSameBounds(const QRectF& a, const QRectF& b) {
    EXPECT_EQ(a.left(), b.left());
    EXPECT_EQ(a.top(), b.top());
    EXPECT_EQ(a.right(), b.right());
    EXPECT_EQ(a.bottom(), b.bottom());
}

} // namespace

TEST_F(ViewTest, AVectorBackgroundHasTheShapesAndExtentsOfTheDrawingImported) {
    // A plan of the control's own, as its export writes it, and a file as other programs write them.
    DrawingControl own;
    own.CreateDrawingDb(JobFiles::drawingBasePath(folder.path(), QStringLiteral("PROPRIO")));
    own.DefineLayer(QStringLiteral("LOCALE"), 7, 3);
    own.DefineLayer(QStringLiteral("NASCOSTO"), 2, 0);
    own.HideLayer(QStringLiteral("NASCOSTO"));
    own.BeginBlock(QStringLiteral("CENTRALE"));
    own.AddLine(QString(), -1, -1, 1, -1);
    own.EndBlock();
    own.SetCurrentLayer(QStringLiteral("LOCALE"));
    own.BeginPolygon(QString(), 7, QString());
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 20.0}, {30.0, 20.0}}) {
        own.AddVertex(x, y);
    }
    own.AddText(QString(), 12, 14, QStringLiteral("C"), 0.8, 0, 90, QStringLiteral("Zona 1 - 20°C"));
    own.SetCurrentLayer(QStringLiteral("NASCOSTO"));
    own.InsertBlock(QString(), QStringLiteral("CENTRALE"), 45, 15, 2, 2, 90, QString());
    const QString exported = folder.filePath(QStringLiteral("proprio.dxf"));
    own.ExportDxf(exported);
    const QString foreign = folder.filePath(QStringLiteral("altro.dxf"));
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(everyCase());
    }

    for (const QString& file : {exported, foreign}) {
        SCOPED_TRACE(file.toStdString());
        DrawingStore imported;
        imported.OpenScratchDb();
        DxfFile::importInto(imported, DxfFile::read(file));
        const PlanShapeBuilder builder(*imported.table());
        ShapeList visible;
        builder.addVisible(visible);
        ShapeList all;
        for (DrawingTable::RecNo rec = 0; rec < imported.table()->size(); ++rec) {
            if (imported.table()->rawField(rec, DrawingField::Section) == "E") {
                builder.addRecord(rec, all);
            }
        }
        ASSERT_TRUE(visible.hasBounds);
        ASSERT_TRUE(all.hasBounds);
        ASSERT_NE(all.bounds, visible.bounds); // a hidden layer reaches farther than what is shown

        BackgroundProbe probe;
        probe.AttachVectorBackground(QString(), file, QStringLiteral("BK_Vect"));
        EXPECT_TRUE(probe.vector() == visible);
        expectSameBounds(probe.vector().bounds, visible.bounds);

        const int handle = probe.OpenExternalDrawing(file);
        ASSERT_GE(handle, 0);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        probe.GetExternalExtMin(handle, x1, y1);
        probe.GetExternalExtMax(handle, x2, y2);
        expectSameBounds(QRectF(QPointF(x1, y1), QPointF(x2, y2)), all.bounds);
    }
}

// Dropping the last records leaves the others where the key index finds them, and their ids unused.
TEST(DrawingTableTest, TruncateDropsTheLastRecordsAndKeepsTheirIdsUsed) {
    DrawingStore store;
    store.OpenScratchDb();
    store.DefineLayer(QStringLiteral("0"), 7, 0);
    store.AddLine(QString(), 0, 0, 1, 1);
    const QString kept = store.CurrentId();
    const DrawingTable::RecNo first = store.table()->size();
    store.BeginPolygon(QString(), 7, QString());
    const QString dropped = store.CurrentId();
    store.AddVertex(0, 0);
    store.AddVertex(1, 0);
    store.AddLine(QString(), 2, 2, 3, 3);

    store.dropRecordsFrom(first);
    const DrawingTable& table = *store.table();
    EXPECT_EQ(table.size(), first);
    EXPECT_EQ(table.indexSize(), static_cast<std::size_t>(first));
    EXPECT_NE(table.seek(DrawingSection::Entity, kept.toUtf8()), DrawingTable::NoPosition);
    EXPECT_EQ(table.seek(DrawingSection::Entity, dropped.toUtf8()), DrawingTable::NoPosition);
    EXPECT_EQ(table.seek(DrawingSection::Vertex), DrawingTable::NoPosition);
    EXPECT_NE(table.seek(DrawingSection::Layer), DrawingTable::NoPosition);
    store.AddPoint(QString(), 5, 5);
    EXPECT_GT(store.CurrentId(), dropped);
}

// Blocks that insert blocks ten times over, seven deep, make ten million lines of a file of a few
// kilobytes: the expansion stops at a number in proportion to the file's size and the drawing is
// refused with the file named, at once. Three deep stays well within it.
TEST_F(ViewTest, NestedInsertsAreCappedInProportionToTheFilesSize) {
    auto nested = [](int levels) {
        QByteArray blocks = block("L0", 0, 0, line("0", 0, 0, 1, 0));
        for (int level = 1; level <= levels; ++level) {
            const QByteArray inner = "L" + QByteArray::number(level - 1);
            QByteArray members;
            for (int i = 0; i < 10; ++i) {
                members += insert("0", inner.constData(), i, level, 1, 0);
            }
            blocks += block(("L" + QByteArray::number(level)).constData(), 0, 0, members);
        }
        return dxf(layer("MURI", 1), blocks,
                   insert("MURI", ("L" + QByteArray::number(levels)).constData(), 0, 0, 1, 0));
    };
    const QString deep = folder.filePath(QStringLiteral("annidato.dxf"));
    QFile out(deep);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray sevenDeep = nested(7);
    out.write(sevenDeep);
    out.close();
    EXPECT_LT(sevenDeep.size(), 5000);
    try {
        dbc.AttachVectorBackground(QString(), deep, QStringLiteral("BK_Vect"));
        FAIL() << "ten million lines were drawn";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), ErrorCodes::DrawingImport);
        EXPECT_TRUE(e.message().contains(deep)) << qPrintable(e.message());
    }

    const QString shallow = folder.filePath(QStringLiteral("tre.dxf"));
    QFile three(shallow);
    ASSERT_TRUE(three.open(QIODevice::WriteOnly));
    three.write(nested(3));
    three.close();
    BackgroundProbe probe;
    probe.CreateDrawingDb(JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCProva")));
    probe.AttachVectorBackground(QString(), shallow, QStringLiteral("BK_Vect"));
    EXPECT_EQ(probe.vector().shapes.size(), 1000u);
}

// A drawing database whose block inserts itself ten times is refused at its redraw with its file
// named, instead of expanding to the depth limit's hundred million copies.
TEST_F(ViewTest, ADrawingWhoseBlockInsertsItselfIsRefusedAtItsRedraw) {
    dbc.BeginBlock(QStringLiteral("BASE"));
    dbc.AddLine(QString(), 0, 0, 1, 0);
    dbc.EndBlock();
    dbc.BeginBlock(QStringLiteral("ECO"));
    for (int i = 0; i < 10; ++i) {
        dbc.InsertBlock(QString(), QStringLiteral("BASE"), i, 0, 1, 1, 0, QString());
    }
    dbc.EndBlock();
    // Every member of ECO made to insert ECO itself, as a damaged file can.
    QString echo;
    dbc.UseRecordOrder();
    for (dbc.GoToRecord(1); !dbc.Eof(); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("SECTION")) == "N" &&
            dbc.GetField(QStringLiteral("DESCR")) == "ECO") {
            echo = dbc.GetField(QStringLiteral("ID"));
        }
    }
    ASSERT_FALSE(echo.isEmpty());
    for (dbc.GoToRecord(1); !dbc.Eof(); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("SECTION")) == "B" && dbc.GetField(QStringLiteral("ID")) == echo) {
            dbc.SetField(QStringLiteral("DESCR"), QStringLiteral("INSERT").leftJustified(10) + echo);
        }
    }
    dbc.InsertBlock(QString(), QStringLiteral("ECO"), 0, 0, 1, 1, 0, QString());
    try {
        dbc.Redraw();
        FAIL() << "the block was expanded";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), ErrorCodes::DrawingFormat);
        EXPECT_TRUE(e.message().contains(JobFiles::dbfPath(dbc.openPath()))) << qPrintable(e.message());
    }
}

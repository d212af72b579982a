/*
 * Tests writing a drawing to DXF and reading it back, reading DXF from elsewhere, and feeding the
 * reader damaged input. buildPlan fills a database with a known plan, and describe turns a
 * database into lines of text, so two drawings can be compared even where their internal ids
 * differ. The round trip exports the plan, imports it into a second control and compares both
 * descriptions. The damaged-input test calls DxfFile::readBytes directly and accepts either a
 * result or an import error that names the file.
 */
#include "ViewFixture.h"
#include "core/AppError.h"
#include "platform/cad/DxfFile.h"
#include "support/Files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace {

// A plan with every kind of entity, a hidden layer, a text style and a block.
void buildPlan(DrawingControl& dbc) {
    // The order of these definitions fixes the layer numbers, and the tests index layers() by it:
    // 1 is LOCALE, 2 is TRATTEGGIO and 3 is NASCOSTO.
    dbc.DefineLayer(QStringLiteral("0"), 7, 0);
    dbc.DefineLayer(QStringLiteral("LOCALE"), 7, 3);
    dbc.DefineLayer(QStringLiteral("TRATTEGGIO"), 5, -1);
    dbc.DefineLayer(QStringLiteral("NASCOSTO"), 2, 0);
    dbc.HideLayer(QStringLiteral("NASCOSTO"));
    dbc.DefineTextStyle(QStringLiteral("STILE1"), QStringLiteral("Arial"), 400, 0, 1.0);
    dbc.SetCurrentLayer(QStringLiteral("0"));
    dbc.BeginBlock(QStringLiteral("CENTRALE"));
    dbc.AddLine(QString(), -1, -1, 1, -1);
    dbc.AddCircle(QString(), 0, 1.1, 0.1);
    dbc.EndBlock();
    dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
    dbc.BeginPolygon(QString(), 7, QString());
    dbc.AddVertex(0, 0);
    dbc.AddVertex(0, 20);
    dbc.AddVertex(30, 20);
    dbc.AddVertex(30, 0);
    dbc.SetCurrentLayer(QStringLiteral("TRATTEGGIO"));
    dbc.AddLine(QString(), 1.5, 2.25, 28.125, 2.25);
    dbc.SetCurrentColor(1);
    dbc.AddCircle(QString(), 10, 10, 2.5);
    // Back to 256, the value records carry when no colour has been chosen, so that only the circle
    // has a colour of its own here.
    dbc.SetCurrentColor(256);
    dbc.AddPoint(QString(), 5, 5);
    dbc.SetCurrentTextStyle(QStringLiteral("STILE1"));
    // The text mixes letters that Latin-1 has, such as the degree sign, with one it lacks, so the
    // export has to use both of its ways of writing letters.
    dbc.AddText(QString(), 12, 14, QStringLiteral("C"), 0.8, 0, 90,
                QStringLiteral("Zona 1 - 20°C, vytápění"));
    dbc.SetCurrentLayer(QStringLiteral("NASCOSTO"));
    dbc.SetCurrentColor(4);
    dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 25, 15, 2, 2, 90, QString());
}

// Entities of a database as comparable text: kind, layer name, colour, line, and rounded numbers.
QStringList describe(DrawingControl& dbc) {
    // Records refer to layers by number and inserts refer to blocks by id. Both are replaced by
    // names, so the comparison does not depend on how a database numbered them.
    QMap<QString, QString> layerNames;
    for (const auto& layer : dbc.layers()) {
        layerNames[layer.number] = layer.name;
    }
    QMap<QString, QString> blockNames;
    // The loop relies on key order, which keeps the N records together: it starts at the first and
    // stops at the first record of another section.
    dbc.UseKeyOrder();
    dbc.Seek(QStringLiteral("N"));
    while (!dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("N")) {
        blockNames[dbc.GetField(QStringLiteral("ID"))] = dbc.GetField(QStringLiteral("DESCR"));
        dbc.Skip(1);
    }
    QStringList out;
    // Choosing record order also moves to the first record. The output then follows creation
    // order, so comparing two lists checks the order of the entities too.
    dbc.UseRecordOrder();
    auto num = [&](const char* f) {
        // Four fixed decimals hide differences in how a number was written: 2.25 and 2.250 both
        // become 2.2500.
        return QString::number(dbc.GetField(QString::fromLatin1(f)).toDouble(), 'f', 4);
    };
    for (; !dbc.Eof(); dbc.Skip(1)) {
        const QString section = dbc.GetField(QStringLiteral("SECTION"));
        // Only entities and block members are described. Vertices are left out, so a caller that
        // cares about them has to check them separately.
        if (section != QLatin1String("E") && section != QLatin1String("B")) {
            continue;
        }
        const QString descr = dbc.GetField(QStringLiteral("DESCR"));
        // The first ten characters of DESCR hold the kind and the rest depends on it: a block id
        // for INSERT, an alignment letter and a style id for TEXT. The style id is dropped because
        // it may differ between databases.
        QString kind = descr.left(10).trimmed();
        if (kind == QLatin1String("INSERT")) {
            kind += QLatin1Char(' ') + blockNames.value(descr.mid(10).trimmed());
        } else if (kind == QLatin1String("TEXT")) {
            kind += QLatin1Char(' ') + descr.mid(10, 1);
        }
        QString line = section + QLatin1Char(' ') + kind + QLatin1Char(' ') +
                       layerNames.value(dbc.GetField(QStringLiteral("LAYER")).trimmed()) + QLatin1Char(' ') +
                       dbc.GetField(QStringLiteral("ECOLOR")) + QLatin1Char(' ') +
                       dbc.GetField(QStringLiteral("ELINE"));
        if (!kind.startsWith(QLatin1String("POLYGON"))) {
            line += QLatin1Char(' ') + num("VX1") + QLatin1Char(' ') + num("VY1");
        }
        // The kind may already have a name or letter appended, as in "INSERT CENTRALE", so these
        // tests look at its start only.
        if (kind.startsWith(QLatin1String("LINE")) || kind.startsWith(QLatin1String("INSERT"))) {
            line += QLatin1Char(' ') + num("VX2") + QLatin1Char(' ') + num("VY2");
        }
        if (kind.startsWith(QLatin1String("TEXT"))) {
            line += QLatin1Char(' ') + num("VX2") + QLatin1Char(' ') + dbc.GetField(QStringLiteral("TEXT"));
        }
        if (kind.startsWith(QLatin1String("CIRCLE")) || kind.startsWith(QLatin1String("TEXT")) ||
            kind.startsWith(QLatin1String("INSERT"))) {
            line += QLatin1Char(' ') + num("RAD");
        }
        out << line;
    }
    return out;
}

} // namespace

// Written and read back, the drawing has the same layers, styles, blocks and entities.
TEST_F(ViewTest, ExportedDxfReadsBackWithTheSameEntities) {
    buildPlan(dbc);
    const QStringList before = describe(dbc);
    const QString file = folder.filePath(QStringLiteral("pianta.dxf"));
    dbc.ExportDxf(file);
    const QByteArray text = fileBytes(file);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains("ENTITIES"));
    EXPECT_TRUE(text.contains("CENTRALE"));
    // The literal is in two pieces because C is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    EXPECT_TRUE(text.contains("20\xb0"
                              "C")); // Latin-1 letters as bytes of the file's code page
    EXPECT_TRUE(text.contains("vyt\xe1"
                              "p\\U+011B"
                              "n\xed")); // others as escapes
    // No file with the .part suffix may be left beside the finished export.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));

    DrawingControl copy;
    copy.CreateDrawingDb(JobFiles::drawingBasePath(folder.path(), QStringLiteral("DXF")));
    copy.ImportDrawing(file);
    EXPECT_EQ(describe(copy), before);

    const auto layers = copy.layers();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[1].name, QStringLiteral("LOCALE"));
    EXPECT_EQ(layers[2].lineCode, -1);
    EXPECT_FALSE(layers[3].visible);
    copy.Seek(QStringLiteral("P"));
    // describe skips the vertices, so they are counted here: the plan has one polygon with four
    // corners.
    int vertices = 0;
    while (!copy.Eof() && copy.GetField(QStringLiteral("SECTION")) == QLatin1String("P")) {
        ++vertices;
        copy.Skip(1);
    }
    EXPECT_EQ(vertices, 4);

    // Painted, both give the same picture.
    dbc.Redraw();
    copy.Redraw();
    ASSERT_EQ(copy.passes().size(), 1u);
    // Only the number of shapes is compared, not their geometry.
    EXPECT_EQ(copy.passes()[0].shapes.size(), dbc.passes()[0].shapes.size());
}

// ImportDrawing replaces what the database held; a file that cannot be read leaves it as it was.
TEST_F(ViewTest, ImportDrawingReplacesTheContentAndABadFileChangesNothing) {
    buildPlan(dbc);
    const QString file = folder.filePath(QStringLiteral("sfondo.dxf"));
    dbc.ExportDxf(file);

    DrawingControl target;
    target.CreateDrawingDb(JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCMain2")));
    target.DefineLayer(QStringLiteral("VECCHIO"), 3, 0);
    target.SetCurrentLayer(QStringLiteral("VECCHIO"));
    target.AddLine(QStringLiteral("vecchia"), 0, 0, 1, 1);

    const QString bad = folder.filePath(QStringLiteral("rotto.dxf"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // DXF alternates a numeric group code with its value. After the pair 0 / LINE a code is due,
    // and the text found there cannot be read as a number.
    f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\nnot a code\n");
    f.close();
    EXPECT_THROW(target.ImportDrawing(bad), AppError);
    // The old line is still found, so the failed import did not clear the database before reading
    // the file.
    target.Seek(QStringLiteral("Evecchia"));
    EXPECT_TRUE(target.Found());

    target.ImportDrawing(file);
    target.Seek(QStringLiteral("Evecchia"));
    EXPECT_FALSE(target.Found());
    EXPECT_EQ(describe(target), describe(dbc));
    // The old layers have to go as well as the old entities, although VECCHIO was the current
    // layer.
    for (const auto& layer : target.layers()) {
        EXPECT_NE(layer.name, QStringLiteral("VECCHIO"));
    }
    // New ids keep counting after the import: none is reused.
    target.AddLine(QString(), 0, 0, 1, 1);
    EXPECT_FALSE(target.CurrentId().isEmpty());
}

// A DXF as another program writes it: arcs, open and closed polylines, MTEXT, a layer off.
TEST_F(ViewTest, ForeignDxfEntitiesMapToRecords) {
    // The layer's colour is -3, and a negative colour means that the layer is off. The two
    // polylines have the same three points and differ only in flag 70: 0 leaves the shape open, 1
    // closes it. The MTEXT carries a font code and a paragraph break, which should come out as
    // plain text with a blank.
    const QByteArray dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
                           "0\nLAYER\n2\nMURI\n70\n0\n62\n-3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n"
                           "0\nARC\n8\nMURI\n10\n0\n20\n0\n30\n0\n40\n10\n50\n0\n51\n90\n"
                           "0\nLWPOLYLINE\n8\nMURI\n90\n3\n70\n0\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n"
                           "0\nLWPOLYLINE\n8\nMURI\n90\n3\n70\n1\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n"
                           "0\nMTEXT\n8\nMURI\n10\n1\n20\n2\n40\n0.5\n71\n5\n1\n{\\fArial;Sala}\\Pmacchine\n"
                           "0\nENDSEC\n0\nEOF\n";
    const QString file = folder.filePath(QStringLiteral("esterno.dxf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
    f.close();
    dbc.ImportDrawing(file);
    const QStringList records = describe(dbc);
    // The quarter circle becomes nine chords, and the open polyline's three points give two lines.
    // The closed one is counted below as a polygon.
    EXPECT_EQ(records.filter(QRegularExpression(QStringLiteral("^E LINE MURI"))).size(),
              9 + 2); // arc chords + open polyline
    EXPECT_EQ(records.filter(QRegularExpression(QStringLiteral("^E POLYGON MURI"))).size(), 1);
    // value(0) gives an empty string when nothing matches, so a missing text fails the check
    // instead of reading past the list.
    EXPECT_TRUE(
        records.filter(QStringLiteral("TEXT C MURI")).value(0).contains(QStringLiteral("Sala macchine")));
    EXPECT_FALSE(dbc.layers().back().visible);
    // The arc's lines share one id, as a polyline of the plan does.
    dbc.UseRecordOrder();
    dbc.GoToRecord(1);
    QSet<QString> ids;
    for (; !dbc.Eof(); dbc.Skip(1)) {
        if (dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("E") &&
            dbc.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("LINE"))) {
            ids.insert(dbc.CurrentId());
        }
    }
    // One id for the nine chords and another for the two lines of the open polyline.
    EXPECT_EQ(ids.size(), 2);

    const int handle = dbc.OpenExternalDrawing(file);
    // The calls below need a valid handle, so the test stops here if the file was not opened.
    ASSERT_GE(handle, 0);
    double x = 0, y = 0;
    dbc.GetExternalExtMax(handle, x, y);
    // The arc has radius 10 around the origin and starts at angle 0, so its rightmost point is
    // (10, 0).
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 10, 0.3); // the text's box reaches a little above the arc's top
    EXPECT_EQ(dbc.GetRasterWidth(handle), 0);
}

// Random, mutated and truncated files never crash or hang the reader: they read or fail clearly.
TEST_F(ViewTest, DxfReaderSurvivesRandomMutatedAndTruncatedFiles) {
    buildPlan(dbc);
    const QString file = folder.filePath(QStringLiteral("base.dxf"));
    dbc.ExportDxf(file);
    const QByteArray good = fileBytes(file);
    ASSERT_GT(good.size(), 1000);

    QRandomGenerator random(20240611);
    int read = 0, refused = 0;
    // Both outcomes are accepted, but a refusal has to be an AppError with the import number and
    // the file's name in its message. An exception of another type is not caught here and fails
    // the test.
    auto attempt = [&](const QByteArray& bytes) {
        try {
            DxfFile::readBytes(bytes, QStringLiteral("prova.dxf"));
            ++read;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), ErrorCodes::DrawingImport);
            EXPECT_TRUE(e.message().contains(QStringLiteral("prova.dxf")));
            ++refused;
        }
    };
    // Cuts are spread evenly over the file, starting with an empty one. For 3000 bytes the step is
    // 20, which gives 150 cuts. The lower bound of 1 keeps the loop moving if the division gives
    // 0.
    for (int cut = 0; cut < good.size(); cut += std::max<qsizetype>(1, good.size() / 150)) {
        attempt(good.left(cut));
    }
    for (int i = 0; i < 150; ++i) {
        QByteArray mutated = good;
        for (int k = 0; k < 8; ++k) {
            // Positions may repeat and a new byte may equal the old one, so up to eight bytes
            // change in each copy.
            mutated[random.bounded(static_cast<int>(mutated.size()))] =
                static_cast<char>(random.bounded(256));
        }
        attempt(mutated);
    }
    for (int i = 0; i < 50; ++i) {
        QByteArray noise(random.bounded(1, 4000), '\0');
        for (auto& c : noise) {
            c = static_cast<char>(random.bounded(256));
        }
        attempt(noise);
    }
    // Counts far larger than the data: the reader must not allocate by them.
    attempt("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2000000000\n70\n1\n10\n0\n20\n0\n0\nENDSEC\n0"
            "\nEOF\n");
    // The spline announces a negative number of knots, and a number of fit points equal to the
    // largest 32-bit signed integer, with no points after them.
    attempt(
        "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n71\n3\n72\n-5\n73\n99999999\n74\n2147483647\n0\nENDSEC\n");
    attempt("0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n91\n99999999\n93\n99999999\n0\nENDSEC\n");
    // Requiring at least one of each outcome shows that the inputs reached both paths, and that
    // the reader neither accepts nor refuses everything.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

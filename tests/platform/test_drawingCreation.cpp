/*
 * Checks what the drawing store writes when layers, blocks, styles, texts, polygons and plain
 * entities are created. A test opens a database, sets the current layer, colour or style, adds
 * entities, then reads fields back through the cursor, which the creation members leave on a
 * record of what they have just added. Order matters throughout: current settings apply to
 * entities added after them, and vertices belong to the polygon begun last. The final test
 * compares whole tables between two stores instead of reading single fields.
 */
#include "DrawingFixture.h"
#include "core/AppError.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"

#include <QRandomGenerator>
#include <cmath>
#include <functional>
#include <vector>

// Layers are numbered from 0 in the order of definition; a new database already holds "0", so a
// database defining "0" first keeps the numbers other parts of the program test.
TEST_F(DrawingTest, LayersAreNumberedInDefinitionOrderAndRedefiningKeepsTheNumber) {
    dbc.CreateDrawingDb(base());
    // The new database already holds "0", so this call only changes its colour. That is why four
    // DefineLayer calls leave three layers: "0", LOCALE and MODIFICA.
    dbc.DefineLayer(QStringLiteral("0"), 1, 0);
    dbc.DefineLayer(QStringLiteral("LOCALE"), 7, 3);
    dbc.DefineLayer(QStringLiteral("MODIFICA"), 6, 0);
    dbc.DefineLayer(QStringLiteral("LOCALE"), 5, 2); // updated, not renumbered

    const auto layers = dbc.layers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, QStringLiteral("0"));
    EXPECT_EQ(layers[0].colour, 1);
    EXPECT_EQ(layers[1].name, QStringLiteral("LOCALE"));
    EXPECT_EQ(layers[1].number, QStringLiteral("1"));
    EXPECT_EQ(layers[1].colour, 5);
    EXPECT_EQ(layers[1].lineCode, 2);
    EXPECT_EQ(layers[2].number, QStringLiteral("2"));

    dbc.SetCurrentLayer(QStringLiteral("MODIFICA"));
    dbc.AddLine(QString(), 0, 0, 1, 1);
    // GetField returns the stored padding, here the digit 2 and nine blanks to fill ten
    // characters. The field helper is used where the padding does not matter.
    EXPECT_EQ(dbc.GetField(QStringLiteral("LAYER")), QStringLiteral("2         "));
    // No current colour has been chosen, so the record carries 256 and not the 6 given to
    // MODIFICA.
    EXPECT_EQ(dbc.GetField(QStringLiteral("ECOLOR")), QStringLiteral("256"));
}

// The first line has to define GRIGLIA and the second has to reuse it. Two layers at the end, "0"
// and GRIGLIA, show that it was not defined twice.
TEST_F(DrawingTest, AnUndefinedCurrentLayerIsDefinedWhenFirstUsed) {
    dbc.CreateDrawingDb(base(QStringLiteral("DBCGrid")));
    dbc.SetCurrentLayer(QStringLiteral("GRIGLIA"));
    dbc.AddLine(QString(), 0, 0, 10, 0);
    dbc.AddLine(QString(), 0, 1, 10, 1);
    EXPECT_EQ(field("LAYER"), QStringLiteral("1"));
    ASSERT_EQ(dbc.layers().size(), 2u);
    EXPECT_EQ(dbc.layers()[1].name, QStringLiteral("GRIGLIA"));
}

TEST_F(DrawingTest, NewIdsAreZeroPaddedCountersReadBackByCurrentIdAndTheIdField) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 0, 0, 1, 1);
    const QString first = dbc.CurrentId();
    EXPECT_EQ(first, QStringLiteral("0000000001"));
    EXPECT_EQ(dbc.GetField(QStringLiteral("ID")), first); // no padding to trim
    dbc.AddCircle(QString(), 0, 0, 2);
    EXPECT_EQ(dbc.CurrentId(), QStringLiteral("0000000002"));
    dbc.AddLine(first, 1, 1, 2, 2); // a given id is kept and shared
    EXPECT_EQ(dbc.CurrentId(), first);
    dbc.AddLine(QStringLiteral("0000000050"), 0, 0, 0,
                0); // a numeric id given by the caller moves the counter past it
    // Only 1 and 2 have been generated so far, so without the given 50 this point would get 3.
    // Moving the counter past it keeps later generated ids from running into the caller's.
    dbc.AddPoint(QString(), 0, 0);
    EXPECT_EQ(dbc.CurrentId(), QStringLiteral("0000000051"));
}

// The records each creation member writes, as the rest of the program reads them.
TEST_F(DrawingTest, CreationMembersWriteTheRecordConventions) {
    dbc.CreateDrawingDb(base());
    dbc.DefineLayer(QStringLiteral("ZONA"), 3, 0);
    dbc.SetCurrentLayer(QStringLiteral("ZONA"));
    dbc.SetCurrentColor(4);
    dbc.SetCurrentLineStyle(2);

    dbc.BeginBlock(QStringLiteral("CENTRALE"));
    dbc.AddLine(QString(), -1, -1, 1, -1);
    dbc.AddPoint(QString(), 0, 1.1);
    dbc.EndBlock();
    // After EndBlock the cursor is on the block's own N record. Its id has to be kept now, because
    // both the B members and later inserts refer to it.
    const QString block = dbc.CurrentId();
    EXPECT_EQ(field("SECTION"), QStringLiteral("N"));
    EXPECT_EQ(field("DESCR"), QStringLiteral("CENTRALE"));

    // A search key is the section letter followed directly by the id. The members share the
    // block's id, so they come one after the other in the order they were added.
    dbc.Seek(QStringLiteral("B") + block);
    EXPECT_EQ(field("DESCR"), QStringLiteral("LINE"));
    dbc.Skip(1);
    EXPECT_EQ(field("DESCR"), QStringLiteral("POINT"));
    EXPECT_EQ(field("VY1"), QStringLiteral("1.1"));

    // The block is found although its name is given in lower case. DESCR is the kind padded to ten
    // characters, then the id of the block, not its name.
    dbc.InsertBlock(QString(), QStringLiteral("centrale"), 10.5, -2, 100, 100, 90, QString());
    EXPECT_EQ(dbc.GetField(QStringLiteral("DESCR")), QStringLiteral("INSERT    ") + block);
    EXPECT_EQ(field("VX1"), QStringLiteral("10.5"));
    EXPECT_EQ(field("VX2"), QStringLiteral("100"));
    EXPECT_EQ(field("RAD"), QStringLiteral("90"));
    EXPECT_EQ(field("ECOLOR"), QStringLiteral("4"));
    EXPECT_EQ(field("ELINE"), QStringLiteral("2"));
    EXPECT_THROW(dbc.InsertBlock(QString(), QStringLiteral("NONE"), 0, 0, 1, 1, 0, QString()), AppError);

    // The style's id is read before anything else is added, since AddText writes it into DESCR
    // straight after the alignment letter: TEXT padded to ten characters, then C, then the id.
    dbc.DefineTextStyle(QStringLiteral("STILE1"), QStringLiteral("Arial"), 400, 0, 1.0);
    const QString style = dbc.CurrentId();
    dbc.SetCurrentTextStyle(QStringLiteral("STILE1"));
    dbc.AddText(QString(), 1, 2, QStringLiteral("C"), 0.5, 0, 0.1, QStringLiteral("Zona 1"));
    EXPECT_TRUE(dbc.GetField(QStringLiteral("DESCR")).contains(QLatin1String("TEXT")));
    EXPECT_EQ(dbc.GetField(QStringLiteral("DESCR")), QStringLiteral("TEXT      C") + style);
    EXPECT_EQ(field("RAD"), QStringLiteral("0.5"));
    EXPECT_EQ(field("VX2"), QStringLiteral("0.1"));
    EXPECT_EQ(dbc.GetField(QStringLiteral("TEXT")), QStringLiteral("Zona 1"));

    dbc.BeginPolygon(QString(), 1, QString());
    const QString polygon = dbc.CurrentId();
    EXPECT_EQ(dbc.GetField(QStringLiteral("DESCR")), QStringLiteral("POLYGON   1"));
    // Vertices are separate records in section P under the polygon's id, so CurrentId still gives
    // that id after they are added.
    dbc.AddVertex(0, 0);
    dbc.AddVertex(0, 5);
    dbc.AddVertex(5, 5);
    EXPECT_EQ(dbc.CurrentId(), polygon);
    dbc.Seek(QStringLiteral("P") + polygon);
    QStringList vertices;
    // At the end of the table GetField gives an empty value instead of failing, so testing the id
    // before Eof does no harm.
    while (field("ID") == polygon && !dbc.Eof()) {
        vertices << field("VX1") + QLatin1Char(',') + field("VY1");
        EXPECT_EQ(field("LAYER"), QStringLiteral("1"));
        dbc.Skip(1);
    }
    EXPECT_EQ(vertices, QStringList({"0,0", "0,5", "5,5"}));

    dbc.AddLine(QString(), 0, 0, 1, 1);
    EXPECT_THROW(dbc.AddVertex(1, 1), AppError); // the polygon ended with the next entity
}

TEST_F(DrawingTest, CurrentSettingsSurviveClosingAndReopening) {
    dbc.CreateDrawingDb(base());
    dbc.DefineLayer(QStringLiteral("VESTIZIONE"), 7, 0);
    dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
    dbc.SetCurrentColor(3);
    dbc.OpenDrawingDb(QString());
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(base());
    // Layer and colour are not set again after reopening, so the 1 and the 3 below can only be the
    // settings made before closing.
    dbc.AddLine(QString(), 0, 0, 1, 1);
    EXPECT_EQ(field("LAYER"), QStringLiteral("1"));
    EXPECT_EQ(field("ECOLOR"), QStringLiteral("3"));
}

TEST_F(DrawingTest, LayerVisibilityIsStoredWithTheLayer) {
    dbc.CreateDrawingDb(base());
    dbc.DefineLayer(QStringLiteral("ZONA"), 3, 0);
    dbc.HideLayer(QStringLiteral("ZONA"));
    dbc.HideLayer(QStringLiteral("NOTALAYER")); // nothing to hide
    dbc.OpenDrawingDb(QString());

    // A second store reads the layers, so the hidden state has to come from the database and not
    // from the memory of dbc. Its two layers also show that hiding NOTALAYER did not define it.
    DrawingStore other;
    other.OpenDrawingDb(base());
    ASSERT_EQ(other.layers().size(), 2u);
    EXPECT_TRUE(other.layers()[0].visible);
    EXPECT_FALSE(other.layers()[1].visible);
    other.ShowLayer(QStringLiteral("zona"));
    EXPECT_TRUE(other.layers()[1].visible);
}

TEST_F(DrawingTest, NumbersAreWrittenWithADecimalPointAndFitTheirField) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QString(), 1.0 / 3.0, -1234.5, -0.000123456789012345, 1e20);
    EXPECT_EQ(field("VX1"), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(field("VY1"), QStringLiteral("-1234.5"));
    // With its 15 digits written out, this value takes 21 characters: the sign, "0.", three zeros
    // and the digits. That is one more than the field holds, so some precision has to go. Losing
    // the last digit changes the value by about 5e-18, well within the tolerance below.
    EXPECT_LE(field("VX2").size(), 20);
    // RecordNumber counts from 1 and the table's rows from 0, hence the subtraction.
    EXPECT_NEAR(dbc.table()->number(dbc.RecordNumber() - 1, DrawingField::VX2), -0.000123456789012345, 1e-15);
    EXPECT_EQ(field("VY2"), QStringLiteral("1E+20"));
}

// A number is stored as its text written through the program's number reader and writer, whatever
// its size: doubles of every magnitude, with many digits, round numbers and the extremes.
TEST_F(DrawingTest, NumbersAreStoredAsTheProgramWritesTheirText) {
    dbc.CreateDrawingDb(base());
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1,
                                  2.5,
                                  1e15,
                                  1e-5,
                                  9.99999999999999e14,
                                  1e300,
                                  1e-300,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  123456.789012345678};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(29);
    for (int i = 0; i < 2000; ++i) {
        const double mantissa = (0.5 + random.generateDouble() / 2) * (random.bounded(2) ? 1 : -1);
        // The mantissa lies between 0.5 and 1 in size, and bounded leaves out its upper limit, so
        // the exponent runs from -1020 to 1023. The results therefore stay finite and above the
        // smallest normal double.
        values.push_back(std::ldexp(mantissa, random.bounded(-1020, 1024)));
        // Rounding to a whole number before dividing gives values up to 1000 with at most three
        // decimals, for example 123457 / 1000 = 123.457.
        values.push_back(std::round(random.generateDouble() * 1e6) / 1000);
    }
    for (const double v : values) {
        dbc.AddPoint(QString(), v, 0);
        QString expected = modGenerale::NumeroInTesto(generalFormat(v));
        if (expected.size() > 20) {
            continue; // shortened to fit: the case above
        }
        ASSERT_EQ(field("VX1"), expected) << v;
    }
}

// Sorted as text, "10" would come before "2", so the list has to go past ten layers to show that
// it is ordered by number.
TEST_F(DrawingTest, LayersListInDefinitionOrderPastTen) {
    dbc.CreateDrawingDb(base());
    for (int i = 1; i <= 12; ++i) {
        dbc.DefineLayer(QStringLiteral("L%1").arg(i), 7, 0);
    }
    const auto layers = dbc.layers();
    ASSERT_EQ(layers.size(), 13u);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(layers[i].number, QString::number(i));
    }
    dbc.SetCurrentLayer(QStringLiteral("L12"));
    dbc.AddPoint(QString(), 0, 0);
    EXPECT_EQ(dbc.GetField(QStringLiteral("LAYER")), QStringLiteral("12        "));
}

// Texts added together are the records AddText adds one by one: same bytes, ids, cursor and counter,
// the current layer defined when first used, inside a block as members; a text too long for its field
// stops both at the same record.
TEST_F(DrawingTest, TextsAddedTogetherAreTheRecordsAddedOneByOne) {
    // The samples cover a negative coordinate, very small and very large ones, and a letter that
    // takes two bytes in the field.
    const std::vector<DrawingStore::PlacedText> texts = {
        {1, 2, QStringLiteral("1")}, {-0.1, 1e-7, QStringLiteral("Perché")}, {123456.789, 2.5e20, QString()}};
    // One comparison: a name for the failure trace, a setup run on both stores alike, and the
    // texts to add.
    struct Caso {
        const char* nome;
        std::function<void(DrawingStore&)> prima;
        std::vector<DrawingStore::PlacedText> testi;
    };
    // The TEXT field holds 254 bytes, so this is too long by one.
    const QString tooLong(255, QLatin1Char('x'));
    // In the last case the long text stands in the middle: the text before it should be stored and
    // the one after it never reached, whichever way they are added.
    const Caso casi[] = {
        {"with a style, on a layer defined now",
         [](DrawingStore& d) {
             d.DefineTextStyle(QStringLiteral("NUMERI"), QStringLiteral("Arial"), 400, 0, 1.0);
             d.SetCurrentTextStyle(QStringLiteral("NUMERI"));
             d.SetCurrentLayer(QStringLiteral("NUMERIANDATA"));
             d.SetCurrentColor(3);
         },
         texts},
        {"inside a block", [](DrawingStore& d) { d.BeginBlock(QStringLiteral("SCRITTE")); }, texts},
        {"a text too long", [](DrawingStore&) {}, {texts[0], {0, 0, tooLong}, texts[1]}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DrawingStore unoPerUno, insieme;
        for (DrawingStore* d : {&unoPerUno, &insieme}) {
            d->OpenScratchDb();
            d->DefineLayer(QStringLiteral("0"), 7, 0);
            caso.prima(*d);
        }
        // A refusal is recorded, not treated as a failure, so that the tables are compared in the
        // refused case too.
        bool rifiutatoUno = false, rifiutatoInsieme = false;
        try {
            for (const auto& t : caso.testi) {
                unoPerUno.AddText(QString(), t.x, t.y, QStringLiteral("L"), 0.3, 0, 0.1, t.text);
            }
        } catch (const AppError&) {
            rifiutatoUno = true;
        }
        try {
            insieme.AddTexts(QStringLiteral("L"), 0.3, 0, 0.1, caso.testi);
        } catch (const AppError&) {
            rifiutatoInsieme = true;
        }
        EXPECT_EQ(rifiutatoInsieme, rifiutatoUno);
        EXPECT_TRUE(insieme.table()->rows() == unoPerUno.table()->rows());
        EXPECT_EQ(insieme.table()->index(), unoPerUno.table()->index());
        // Equal counters mean that the next generated id would also be the same in both stores.
        EXPECT_EQ(insieme.table()->idCounter(), unoPerUno.table()->idCounter());
        EXPECT_EQ(insieme.RecordNumber(), unoPerUno.RecordNumber());
    }
}

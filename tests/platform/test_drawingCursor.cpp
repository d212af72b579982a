#include "DrawingFixture.h"
#include "core/AppError.h"
#include "platform/cad/DrawingTable.h"
#include "support/Errors.h"

#include <algorithm>
#include <random>

// Key order: sections together, then ids, records sharing an id in the order they were added;
// record order: the order of creation, whatever the key.
TEST_F(DrawingTest, KeyOrderKeepsSharedIdsInCreationOrderWhileRecordOrderFollowsCreation) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QStringLiteral("pipe"), 0, 0, 1, 0);
    dbc.AddLine(QString(), 5, 5, 6, 6);
    dbc.AddLine(QStringLiteral("pipe"), 1, 0, 2, 0);
    dbc.AddLine(QStringLiteral("a"), 9, 9, 9, 9);
    dbc.AddLine(QStringLiteral("pipe"), 2, 0, 3, 0);

    dbc.UseKeyOrder();
    dbc.Seek(QStringLiteral("Epipe"));
    ASSERT_TRUE(dbc.Found());
    QStringList starts;
    while (field(QStringLiteral("ID")) == QLatin1String("pipe") && !dbc.Eof()) {
        starts << field(QStringLiteral("VX1"));
        dbc.Skip(1);
    }
    EXPECT_EQ(starts, QStringList({"0", "1", "2"}));

    dbc.UseRecordOrder();
    QStringList ids;
    for (; !dbc.Eof(); dbc.Skip(1)) {
        ids << field(QStringLiteral("SECTION")) + field(QStringLiteral("ID"));
    }
    EXPECT_EQ(ids, QStringList({"L0", "Epipe", "E0000000001", "Epipe", "Ea", "Epipe"}));
}

TEST_F(DrawingTest, SeekOfALetterFindsTheSectionAndOfAnIdOnlyThatExactId) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QStringLiteral("ab"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("a"), 0, 0, 2, 2);
    dbc.BeginBlock(QStringLiteral("PILASTRO"));
    dbc.AddLine(QString(), 0, 0, 3, 3);
    dbc.EndBlock();

    dbc.Seek(QStringLiteral("E"));
    EXPECT_TRUE(dbc.Found());
    EXPECT_EQ(field("id"), QStringLiteral("a")); // "a" sorts before "ab"

    dbc.Seek(QStringLiteral("Ea"));
    EXPECT_TRUE(dbc.Found());
    EXPECT_EQ(field("VX2"), QStringLiteral("2"));

    dbc.Seek(QStringLiteral("Eab"));
    EXPECT_EQ(field("VX2"), QStringLiteral("1"));

    dbc.Seek(QStringLiteral("N"));
    EXPECT_EQ(field("Descr"), QStringLiteral("PILASTRO"));
    dbc.Seek(QStringLiteral("B") + dbc.CurrentId());
    EXPECT_TRUE(dbc.Found());
    EXPECT_EQ(field("VX2"), QStringLiteral("3"));
}

TEST_F(DrawingTest, CursorEdgesGiveEofWithoutErrors) {
    dbc.CreateDrawingDb(base());
    dbc.AddPoint(QStringLiteral("p"), 1, 2);

    dbc.Seek(QStringLiteral("Ex")); // a prefix of nothing
    EXPECT_FALSE(dbc.Found());
    EXPECT_TRUE(dbc.Eof());
    EXPECT_EQ(dbc.GetField(QStringLiteral("SECTION")),
              QString()); // the loop test reads the field at the end too

    dbc.Seek(QStringLiteral("Z"));
    EXPECT_FALSE(dbc.Found());
    EXPECT_TRUE(dbc.Eof());

    dbc.Seek(QStringLiteral("L")); // the last record in key order (layer "0")
    dbc.Skip(1);
    EXPECT_TRUE(dbc.Eof());
    dbc.Skip(1); // past the end stays at the end
    EXPECT_TRUE(dbc.Eof());
    EXPECT_EQ(dbc.RecordNumber(), dbc.RecordCount() + 1);

    dbc.GoToRecord(99);
    EXPECT_TRUE(dbc.Eof());
    dbc.GoToRecord(2);
    EXPECT_FALSE(dbc.Eof());
    EXPECT_EQ(field("DESCR"), QStringLiteral("POINT"));

    EXPECT_THROW(dbc.GetField(QStringLiteral("NOFIELD")), AppError);
    dbc.GoToRecord(3);
    EXPECT_THROW(dbc.SetField(QStringLiteral("TEXT"), QStringLiteral("x")), AppError);
}

TEST_F(DrawingTest, DeletedRecordsStayVisibleAndCountedUntilPack) {
    dbc.CreateDrawingDb(base());
    for (int i = 0; i < 3; ++i) {
        dbc.AddLine(QStringLiteral("l"), i, 0, i + 1, 0);
    }
    dbc.Seek(QStringLiteral("El"));
    dbc.DeleteRecord();
    EXPECT_EQ(dbc.RecordCount(), 4);
    EXPECT_EQ(dbc.RecordNumber(), 2); // keeps its place and number
    dbc.Skip(1);
    EXPECT_EQ(field("VX1"), QStringLiteral("1"));
    dbc.Seek(QStringLiteral("El"));
    EXPECT_EQ(field("VX1"), QStringLiteral("0")); // the marked record is still found

    dbc.Pack();
    EXPECT_EQ(dbc.RecordCount(), 3);
    dbc.Seek(QStringLiteral("El"));
    EXPECT_EQ(field("VX1"), QStringLiteral("1"));
}

TEST_F(DrawingTest, FieldValuesLongerThanTheirFieldAreRefused) {
    dbc.CreateDrawingDb(base());
    dbc.AddText(QString(), 0, 0, QStringLiteral("L"), 1, 0, 0, QString(254, QLatin1Char('x')));
    EXPECT_EQ(dbc.GetField(QStringLiteral("TEXT")).size(), 254);
    // 127 two-byte letters fit 254 bytes; one more does not.
    const QString accented(127, QChar(0x00E8));
    dbc.SetField(QStringLiteral("TEXT"), accented);
    EXPECT_EQ(dbc.GetField(QStringLiteral("TEXT")), accented);
    EXPECT_TRUE(throwsAppError(ErrorCodes::DrawingValueTooLong, [&] {
        dbc.SetField(QStringLiteral("TEXT"), accented + QStringLiteral("e"));
    }));
    EXPECT_EQ(dbc.GetField(QStringLiteral("TEXT")), accented); // unchanged, not cut
    EXPECT_THROW(dbc.AddLine(QStringLiteral("12345678901"), 0, 0, 1, 1), AppError);
    EXPECT_THROW(dbc.SetField(QStringLiteral("ECOLOR"), QStringLiteral("1234567")), AppError);
}

TEST_F(DrawingTest, ChangingTheKeyOfARecordMovesItInKeyOrder) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QStringLiteral("b"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("c"), 0, 0, 2, 2);
    dbc.Seek(QStringLiteral("Ec"));
    dbc.SetField(QStringLiteral("id"), QStringLiteral("a"));
    dbc.Seek(QStringLiteral("Ec"));
    EXPECT_FALSE(dbc.Found());
    dbc.Seek(QStringLiteral("E"));
    EXPECT_EQ(field("ID"), QStringLiteral("a"));
    EXPECT_EQ(field("VX2"), QStringLiteral("2"));
    dbc.Skip(1);
    EXPECT_EQ(field("ID"), QStringLiteral("b"));

    dbc.SetField(QStringLiteral("Section"), QStringLiteral("P")); // "b" leaves the entities
    dbc.Seek(QStringLiteral("Pb"));
    EXPECT_TRUE(dbc.Found());
    dbc.Seek(QStringLiteral("E"));
    dbc.Skip(1);
    EXPECT_EQ(field("SECTION"), QStringLiteral("L"));
}

// Opening resets the order to key order (the walks of the program seek without choosing an order),
// and choosing an order moves to its first record.
TEST_F(DrawingTest, OpeningStartsInKeyOrderAndChoosingAnOrderGoesToItsFirstRecord) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QStringLiteral("b"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("a"), 0, 0, 1, 1);
    dbc.UseRecordOrder();
    EXPECT_EQ(dbc.RecordNumber(), 1);
    dbc.OpenDrawingDb(QString());
    dbc.OpenDrawingDb(base());
    EXPECT_EQ(field("ID"), QStringLiteral("a"));
    dbc.Skip(1);
    EXPECT_EQ(field("ID"), QStringLiteral("b"));
    dbc.UseKeyOrder();
    EXPECT_EQ(field("ID"), QStringLiteral("a"));
}

// A walk goes on from its record when another control sharing the table adds records before it.
TEST_F(DrawingTest, AWalkContinuesFromItsRecordWhenAnotherControlAddsBeforeIt) {
    dbc.CreateDrawingDb(base());
    dbc.AddLine(QStringLiteral("m"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("n"), 0, 0, 1, 1);
    dbc.Seek(QStringLiteral("Em"));

    DrawingStore other;
    other.OpenDrawingDb(base());
    other.AddLine(QStringLiteral("a"), 0, 0, 1, 1);
    other.AddLine(QStringLiteral("b"), 0, 0, 1, 1);

    dbc.Skip(1);
    EXPECT_EQ(field("ID"), QStringLiteral("n"));
    dbc.GoToRecord(5);
    EXPECT_EQ(field("ID"), QStringLiteral("b"));
    dbc.GoToRecord(4294967297LL); // would wrap to record 1 in 32 bits
    EXPECT_TRUE(dbc.Eof());
}

// Many ids looked up at once are found where a search for each finds them: ids shared by several
// records, absent (before, between and after the others), repeated, in any order, blank-padded or too
// long, with the same ids in other sections around.
TEST_F(DrawingTest, ManyIdsAreFoundWhereASearchForEachFindsThem) {
    dbc.CreateDrawingDb(base());
    for (int i = 0; i < 2000; ++i) {
        // Every seventh line shares one of five ids; the others get generated ones.
        dbc.AddLine(i % 7 == 0 ? QStringLiteral("m%1").arg(i % 5) : QString(), i, 0, i, 1);
        if (i % 300 == 0) {
            dbc.BeginPolygon(QStringLiteral("m%1").arg(i % 5), 1, QString());
            dbc.AddVertex(i, 0);
            dbc.AddVertex(i, 1);
        }
    }
    const DrawingTable& table = *dbc.table();
    std::vector<QByteArray> ids = {"m0",   "m3",         "m0",        "0000000005", "m9",          "",
                                   "a",    "m1  ",       "zz",        "m4",         "12345678901", "m2",
                                   "0000", "9999999999", "0000002001"};
    std::mt19937 random(79);
    std::uniform_int_distribution<int> counter(1, 2400);
    for (int i = 0; i < 600; ++i) {
        ids.push_back(QByteArray::number(counter(random)).rightJustified(DrawingIdWidth, '0'));
    }
    std::shuffle(ids.begin() + 15, ids.end(), random);
    for (const char section : {DrawingSection::Entity, DrawingSection::Vertex, DrawingSection::Block}) {
        const auto ranges = table.keyRanges(section, ids);
        ASSERT_EQ(ranges.size(), ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(ranges[i], table.keyRange(section, ids[i])) << section << ' ' << ids[i].constData();
        }
    }
    EXPECT_TRUE(table.keyRanges(DrawingSection::Entity, {}).empty());
}

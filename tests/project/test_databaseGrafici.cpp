/*
 * Checks the drawing databases a job is made of: main, working, grid and unit heater. Each test
 * lets DatabaseGrafici write one through a shared store, then reads the records back from the file
 * and compares them as text, in record order. The record kinds read are layers (L), block names
 * (N), block members (B), text styles (S) and drawn entities (E). Order and numbering matter
 * throughout, because members refer to layers by number and to their block by id.
 */
#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "platform/cad/DbaseFile.h"
#include "support/DrawingReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test an empty folder and a closed store. The readers take a path and not the store,
// so they see what was written to the file.
class DatabaseGraficiTest : public ::testing::Test {
protected:
    QString base(const char* name) const {
        return JobFiles::drawingBasePath(folder.path(), QLatin1String(name));
    }

    // "LAYER DESCR VX1 VY1 VX2 VY2 RAD" of each member of the block with that name.
    QStringList membri(const QString& path, const QString& block) {
        // Name and members are separate records tied by id: the N record supplies the id, then the
        // B records carrying it are listed in file order.
        QString id;
        for (const DrawingRow& n : drawingRows(path, QStringLiteral("N"))) {
            if (n[QStringLiteral("DESCR")] == block) {
                id = n[QStringLiteral("ID")];
            }
        }
        QStringList result;
        for (const DrawingRow& b : drawingRows(path, QStringLiteral("B"))) {
            if (b[QStringLiteral("ID")] == id) {
                // Empty fields still take their separator. A circle has no second point, so it
                // reads "0 CIRCLE 0 0   0.5" with three spaces, while the trim removes what a
                // line's empty radius leaves at the end.
                result << summary(b, {"LAYER", "DESCR", "VX1", "VY1", "VX2", "VY2", "RAD"}).trimmed();
            }
        }
        return result;
    }

    QStringList layers(const QString& path) {
        QStringList result;
        for (const DrawingRow& l : drawingRows(path, QStringLiteral("L"))) {
            // Gives number, name, colour and line type, so "1 LOCALE 7 3" is layer 1 with colour 7
            // and line type 3.
            result << summary(l, {"ID", "DESCR", "ECOLOR", "ELINE"});
        }
        return result;
    }

    QStringList blocchi(const QString& path) {
        QStringList result;
        for (const DrawingRow& n : drawingRows(path, QStringLiteral("N"))) {
            result << n[QStringLiteral("DESCR")];
        }
        return result;
    }

    // Declared before the store, so the store is destroyed first and the folder is removed after
    // it.
    QTemporaryDir folder;
    DrawingStore dbc;
};

// The members of the symbol blocks, shared by the working database's copies and the unit-heater
// database. Layer "0" is number 0 in both; LineeVentilari is 3 in the working database and 2 in the
// unit-heater database.
QStringList simbolo(const QString& name, const QString& tratti) {
    // A square of side 1 centred on the origin, each side starting where the last one ended. The
    // order counts, since the member lists are compared element by element.
    const QString q5 = QStringLiteral("0 LINE -0.5 -0.5 0.5 -0.5|0 LINE 0.5 -0.5 0.5 0.5|"
                                      "0 LINE 0.5 0.5 -0.5 0.5|0 LINE -0.5 0.5 -0.5 -0.5");
    QString s;
    if (name == QLatin1String("TERMOSTRISCIA")) {
        s = q5;
    } else if (name == QLatin1String("VENTILAROSC")) {
        s = QStringLiteral("0 CIRCLE 0 0   0.5|") + tratti + " LINE 0.5 0.5 1 1|" + tratti +
            " LINE 0.5 -0.5 1 -1|" + tratti + " LINE -0.5 -0.5 -1 -1|" + tratti + " LINE -0.5 0.5 -1 1";
    } else if (name == QLatin1String("VENTILAROSA")) {
        // The square with diagonal strokes that start 0.1 beyond its corners, from 0.6 to 1.1 in
        // both directions.
        s = q5 + "|" + tratti + " LINE 0.6 0.6 1.1 1.1|" + tratti + " LINE 0.6 -0.6 1.1 -1.1|" + tratti +
            " LINE -0.6 -0.6 -1.1 -1.1|" + tratti + " LINE -0.6 0.6 -1.1 1.1";
    } else if (name == QLatin1String("VENTILAROP")) {
        // A box 0.6 wide and 1 high with three strokes on its right side, at heights 1/3, 0 and
        // -1/3. The thirds are spelled with fifteen decimals because coordinates are compared as
        // stored text.
        s = QStringLiteral("0 LINE -0.3 -0.5 0.3 -0.5|0 LINE 0.3 -0.5 0.3 0.5|"
                           "0 LINE 0.3 0.5 -0.3 0.5|0 LINE -0.3 0.5 -0.3 -0.5|") +
            tratti + " LINE 0.5 0.333333333333333 0.8 0.333333333333333|" + tratti + " LINE 0.5 0 0.8 0|" +
            tratti + " LINE 0.5 -0.333333333333333 0.8 -0.333333333333333";
    } else if (name == QLatin1String("VENTILAROSBP")) {
        s = q5;
        // Three strokes on each side of the square, taken in pairs: right then left at -0.3, then
        // at 0, then at 0.3.
        for (const char* l : {"0.6 -0.3 1.1 -0.3", "-0.6 -0.3 -1.1 -0.3", "0.6 0 1.1 0", "-0.6 0 -1.1 0",
                              "0.6 0.3 1.1 0.3", "-0.6 0.3 -1.1 0.3"}) {
            s += "|" + tratti + " LINE " + QLatin1String(l);
        }
    }
    return s.split(QLatin1Char('|'));
}

} // namespace

TEST_F(DatabaseGraficiTest, MainDatabaseHasItsThirteenLayersTwoBlocksAndThreeStyles) {
    const QString path = base("DBCMain");
    // The returned ids are compared below with the N records, in the order the blocks were
    // defined.
    const auto ids = DatabaseGrafici::CreaDatabaseMain(dbc, path);
    EXPECT_FALSE(dbc.isOpen());

    EXPECT_EQ(layers(path),
              QStringList({"0 0 1 0", "1 LOCALE 7 3", "2 MODIFICA 6 0", "3 PILASTRO 10 0", "4 ZONA 3 0",
                           "5 VESTIZIONE 7 0", "6 ANDATARITORNO 5 2", "7 ANDATA 6 2", "8 RITORNO 4 2",
                           "9 ABBINATI 8 2", "10 NUMERIANDATA 6 1", "11 NUMERIRITORNO 4 1",
                           "12 LineeVentilari 7 1"}));
    EXPECT_EQ(blocchi(path), QStringList({"PILASTRO", "CENTRALE"}));
    const auto n = drawingRows(path, QStringLiteral("N"));
    EXPECT_EQ(ids.pilastro, n[0][QStringLiteral("ID")]);
    EXPECT_EQ(ids.centrale, n[1][QStringLiteral("ID")]);
    EXPECT_FALSE(ids.pilastro.isEmpty());
    EXPECT_NE(ids.pilastro, ids.centrale);
    // Ids read from fixed-width fields may carry padding; the returned one must be without it, so
    // that it can be compared directly.
    EXPECT_EQ(ids.pilastro, ids.pilastro.trimmed());

    // The leading 3 is the number of layer PILASTRO, just as the 6 in the next block is
    // ANDATARITORNO. Moving a layer in the list would change these members too.
    EXPECT_EQ(membri(path, QStringLiteral("PILASTRO")),
              QStringList({"3 LINE -0.25 -0.25 0.25 -0.25", "3 LINE 0.25 -0.25 0.25 0.25",
                           "3 LINE 0.25 0.25 -0.25 0.25", "3 LINE -0.25 0.25 -0.25 -0.25"}));
    // A square of side 2 with a small circle and a point above it. The circle is centred at 1.1
    // with radius 0.1, so it touches the top side at 1.
    EXPECT_EQ(membri(path, QStringLiteral("CENTRALE")),
              QStringList({"6 LINE -1 -1 1 -1", "6 LINE 1 -1 1 1", "6 LINE 1 1 -1 1", "6 LINE -1 1 -1 -1",
                           "6 CIRCLE 0 1.1   0.1", "6 POINT 0 1.1"}));

    QStringList stili;
    for (const DrawingRow& s : drawingRows(path, QStringLiteral("S"))) {
        stili << summary(s, {"DESCR", "TEXT", "VX1", "VY1", "VX2"});
    }
    EXPECT_EQ(stili, QStringList({"STILE1 Arial 400 0 1", "NUMERIANDATA Arial 400 0 1",
                                  "NUMERIRITORNO Arial 400 0 1"}));
    // Defining blocks must not place any of them on the drawing.
    EXPECT_TRUE(drawingRows(path, QStringLiteral("E")).empty());
}

TEST_F(DatabaseGraficiTest, WorkingDatabaseHoldsTheGhostCopiesOfTheSymbols) {
    const QString path = base("DBCAppoggio");
    DatabaseGrafici::CreaDatabaseAppoggio(dbc, path);
    EXPECT_FALSE(dbc.isOpen());

    EXPECT_EQ(layers(path), QStringList({"0 0 7 0", "1 LINEA 1 0", "2 CROCE 3 0", "3 LineeVentilari 7 1"}));
    EXPECT_EQ(blocchi(path), QStringList({"CENTRALE", "TERMOSTRISCIA", "VENTILAROSC", "VENTILAROSA",
                                          "VENTILAROP", "VENTILAROSBP"}));
    // The ghost copy has the square alone, on layer 0, without the circle and point of the main
    // database's block.
    EXPECT_EQ(membri(path, QStringLiteral("CENTRALE")),
              QStringList({"0 LINE -1 -1 1 -1", "0 LINE 1 -1 1 1", "0 LINE 1 1 -1 1", "0 LINE -1 1 -1 -1"}));
    for (const char* name : {"TERMOSTRISCIA", "VENTILAROSC", "VENTILAROSA", "VENTILAROP", "VENTILAROSBP"}) {
        EXPECT_EQ(membri(path, QLatin1String(name)), simbolo(QLatin1String(name), QStringLiteral("3")))
            << name;
    }
    EXPECT_TRUE(drawingRows(path, QStringLiteral("S")).empty());
}

// At a job's opening the working database gets back what it lacks, is made when missing, and is not
// written when it lacks nothing.
TEST_F(DatabaseGraficiTest, AWorkingDatabaseIsCompletedOnlyWhereItLacksSomething) {
    const QString path = base("DBCAppoggio");
    const QStringList tutti{"CENTRALE",    "TERMOSTRISCIA", "VENTILAROSC",
                            "VENTILAROSA", "VENTILAROP",    "VENTILAROSBP"};
    // The result tells whether anything had to be written: true for a file just made, false for a
    // complete one.
    EXPECT_TRUE(DatabaseGrafici::CompletaDatabaseAppoggio(dbc, path)); // missing: made
    EXPECT_EQ(blocchi(path), tutti);

    // The file stamp is compared as well as the result, so a needless rewrite with the same
    // contents is also noticed.
    const auto stamp = DbaseFile::stampOf(JobFiles::dbfPath(path));
    EXPECT_FALSE(DatabaseGrafici::CompletaDatabaseAppoggio(dbc, path));
    EXPECT_EQ(DbaseFile::stampOf(JobFiles::dbfPath(path)), stamp);

    // Two ghosts and a layer gone: defined again after what is there.
    dbc.OpenDrawingDb(path);
    // Goes through the records in file order. The names match the two N records and the layer
    // record; member records hold their kind, such as LINE, in DESCR and are left alone.
    for (dbc.UseRecordOrder(); !dbc.Eof(); dbc.Skip(1)) {
        // Fields are padded to their width, so the name is trimmed before it is compared.
        const QString descr = dbc.GetField(QStringLiteral("DESCR")).trimmed();
        if (descr == QLatin1String("VENTILAROSA") || descr == QLatin1String("CENTRALE") ||
            descr == QLatin1String("CROCE")) {
            dbc.DeleteRecord();
        }
    }
    // Deleting only marks a record; packing takes it out of the file, so that the completion
    // really finds it missing.
    dbc.Pack();
    dbc.OpenDrawingDb(QString());
    EXPECT_TRUE(DatabaseGrafici::CompletaDatabaseAppoggio(dbc, path));
    // Blocks still present keep their places and the missing ones are added at the end in the
    // standard order, CENTRALE before VENTILAROSA.
    EXPECT_EQ(blocchi(path), QStringList({"TERMOSTRISCIA", "VENTILAROSC", "VENTILAROP", "VENTILAROSBP",
                                          "CENTRALE", "VENTILAROSA"}));
    EXPECT_EQ(membri(path, QStringLiteral("VENTILAROSA")),
              simbolo(QStringLiteral("VENTILAROSA"), QStringLiteral("3")));
    // CROCE was number 2 and returns as 4, the next after the highest in use. LineeVentilari keeps
    // 3, so members that refer to it stay right.
    EXPECT_EQ(layers(path), QStringList({"0 0 7 0", "1 LINEA 1 0", "3 LineeVentilari 7 1", "4 CROCE 3 0"}));
}

TEST_F(DatabaseGraficiTest, GridDatabaseHasOnlyItsGreenLayer) {
    const QString path = base("DBCGrid");
    DatabaseGrafici::CreaDatabaseGrid(dbc, path);
    EXPECT_FALSE(dbc.isOpen());
    // One record in the whole file, of whatever kind: the layer checked next.
    EXPECT_EQ(drawingRows(path).size(), 1u);
    EXPECT_EQ(layers(path), QStringList({"0 0 3 0"}));
}

TEST_F(DatabaseGraficiTest, UnitHeaterDatabaseIsMadeAnewWithItsLayersBlocksStyleAndIds) {
    const QString path = base("DBCTermo");
    // Something drawn before is lost when the database is made again.
    dbc.CreateDrawingDb(path);
    // This layer and line must be missing from the lists below, which proves that the old file was
    // replaced and not added to.
    dbc.DefineLayer(QStringLiteral("Z1"), 7, 2);
    dbc.AddLine(QString(), 0, 0, 5, 5);
    dbc.OpenDrawingDb(QString());

    DatabaseGrafici::CreaDatabaseTermo(dbc, path);
    // The second run starts from a file the first one made, and its ids are the ones checked, so
    // ids left over from an earlier file would be caught.
    const auto ids = DatabaseGrafici::CreaDatabaseTermo(dbc, path);
    EXPECT_FALSE(dbc.isOpen());

    EXPECT_EQ(layers(path), QStringList({"0 0 7 0", "1 NUMERITERMOSTRISCE 7 1", "2 LineeVentilari 7 1"}));
    EXPECT_EQ(blocchi(path), QStringList({"TERMOSTRISCIA", "VENTILAROSC", "VENTILAROSA", "VENTILAROP",
                                          "VENTILAROSBP", "ATTACCO"}));
    EXPECT_TRUE(drawingRows(path, QStringLiteral("E")).empty());
    // The same shapes as in the working database, but LineeVentilari is layer 2 here, so the
    // strokes carry "2".
    for (const char* name : {"TERMOSTRISCIA", "VENTILAROSC", "VENTILAROSA", "VENTILAROP", "VENTILAROSBP"}) {
        EXPECT_EQ(membri(path, QLatin1String(name)), simbolo(QLatin1String(name), QStringLiteral("2")))
            << name;
    }
    // ATTACCO's members lie on the layer left current, each with colour "0"; no other member has it.
    EXPECT_EQ(membri(path, QStringLiteral("ATTACCO")), QStringList({"2 CIRCLE 0 0   0.1", "2 POINT 0 0"}));
    for (const DrawingRow& b : drawingRows(path, QStringLiteral("B"))) {
        const bool attacco = b[QStringLiteral("ID")] == ids.attacco;
        // Comparing two truth values checks both directions: a member of ATTACCO without colour
        // "0" fails, and so does a member of another block that has it.
        EXPECT_EQ(b[QStringLiteral("ECOLOR")] == QLatin1String("0"), attacco)
            << summary(b, {"ID", "DESCR"}).toStdString();
    }

    const auto n = drawingRows(path, QStringLiteral("N"));
    // Listed in the order of the N records, so index 4 pairs ventorUSP with VENTILAROSBP. A pair
    // swapped when the ids are filled in would fail here.
    const QStringList got{ids.termostriscia, ids.ventorSoffitto, ids.ventorSoffittoTarvo,
                          ids.ventorParete,  ids.ventorUSP,      ids.attacco};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(got[i], n[i][QStringLiteral("ID")]);
        EXPECT_EQ(got[i], got[i].trimmed());
    }

    const auto stili = drawingRows(path, QStringLiteral("S"));
    // Stops the test before the first element is read if there is no style or more than one.
    ASSERT_EQ(stili.size(), 1u);
    EXPECT_EQ(summary(stili[0], {"ID", "DESCR", "TEXT", "VX1", "VY1", "VX2"}),
              ids.stileTesto + " NUMERITERMO Arial 400 0 1");
}

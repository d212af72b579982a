/*
 * Runs zone reading, drawing and deletion, and the removal of pipe runs, against a job database
 * and the plan's drawing files. The fixture helpers put matching halves in both places: entities
 * in the main drawing, rows in the job tables, tied together by the drawing id. A test then calls
 * the function and counts what is left on both sides, so a deletion that reaches one store and
 * misses the other fails. The helpers and the tested calls share one drawing control; each helper
 * opens the drawing it needs and releases it again, because several tests assert that nothing
 * stays open.
 */
#include "drawing/PipeDeletion.h"
#include "drawing/PlanZones.h"
#include "support/DrawingReader.h"
#include "support/Errors.h"
#include "support/Files.h"
#include "support/PlanFixture.h"

#include <gtest/gtest.h>

using namespace PlanZones;

namespace {

// The plan of a new job (schema database; the main drawing database's layers in the plan's order, so
// that ZONA is layer 4 and ANDATARITORNO layer 6) and its context, no window.
class PlanZonesTest : public ::testing::Test, protected PlanFixture {
protected:
    PlanZonesTest() : PlanFixture(Lavoro::Schema) {
        // Counts the refreshes a call asks for, so that tests can tell one refresh per successful
        // deletion from none after a refusal or an error.
        ctx.AggiornaModelli = [this] { ++refreshes; };
    }

    // A polygon of code 1 on `layer` through the points.
    void polygon(const QString& id, std::initializer_list<std::pair<double, double>> points,
                 const char* layer = "ZONA") {
        // The control is shared with the code under test, so the drawing is opened just for these
        // vertices. Handing over an empty name at the end releases it; without that the later
        // isOpen() checks would see the helper's own drawing.
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QLatin1String(layer));
        dbc.BeginPolygon(id, 1, QString());
        for (const auto& [x, y] : points) {
            dbc.AddVertex(x, y);
        }
        dbc.OpenDrawingDb(QString());
    }

    // A zone rectangle as the zone command stores it, with its DatiZone row.
    void zone(const QString& id, double x1, double y1, double x2, double y2) {
        // The corners go around from the first one, x1 side first, and are not sorted: zone("Z2",
        // 17, 9, 12, 4) stores (17,9), (17,4), (12,4), (12,9). The tests on stored order depend on
        // this.
        polygon(id, {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}});
        db->exec(QStringLiteral("INSERT INTO DatiZone (id_grafico) VALUES (?)"), {id});
    }

    // The zone's unit-heater group; returns its ID.
    qint64 group(const QString& zoneId) {
        return db->insert(QStringLiteral("INSERT INTO DatiVentilari (id_grafico) VALUES (?)"), {zoneId});
    }

    // The second attachment is a QVariant so that a unit with a single attachment can be given a
    // null there, as C1 is below.
    void drawnUnit(qint64 groupId, const QString& attacco1, const QVariant& attacco2) {
        db->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                                "id_graficoAttacco2) VALUES (?, ?, ?)"),
                 {groupId, attacco1, attacco2});
    }

    // A pipe of `lines` lines from node (dbI, nodeI) to (dbF, nodeF): its rows and its line entities.
    void pipe(const QString& id, const QString& nodeI, const QString& nodeF, int lines = 1,
              const QString& dbI = QStringLiteral("DBCTermo"),
              const QString& dbF = QStringLiteral("DBCTermo")) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        // Each line gets an entity and a row under the same id, told apart by OrdineSegmento. A
        // pipe of three lines therefore counts 3 in entities() and 3 in DatiTubi, though it is one
        // pipe.
        for (int i = 0; i < lines; ++i) {
            dbc.AddLine(id, i, 0, i + 1, 0);
            db->exec(
                QStringLiteral("INSERT INTO DatiTubi (id_grafico, OrdineSegmento, id_graficoNodoI, "
                               "DBGraficoNodoI, id_graficoNodoF, DBGraficoNodoF) VALUES (?, ?, ?, ?, ?, ?)"),
                {id, i, nodeI, dbI, nodeF, dbF});
        }
        dbc.OpenDrawingDb(QString());
    }

    // The default condition 1 holds for every row, so without a condition the whole table is
    // counted. Table and condition are put into the text in one arg() call, which leaves a percent
    // sign inside the condition alone; values for question marks are bound separately.
    int rows(const QString& table, const QString& where = QStringLiteral("1"),
             const QVariantList& values = {}) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values)
            .toInt();
    }

    // How many entity records carry the id.
    int entities(const QString& id) {
        // The comparison adds 0 or 1 for each E record. A rectangle counts once whatever its
        // number of corners, a pipe once for each of its lines.
        int n = 0;
        for (const DrawingRow& e : drawingRows(ctx.NomeDBGraficoMAIN, QStringLiteral("E"))) {
            n += e[QStringLiteral("ID")] == id;
        }
        return n;
    }
    // Counts the P records, one for each corner, so a stored rectangle gives 4. Corners left
    // behind by a deletion show up here and not in entities().
    int vertexRecords(const QString& id) {
        int n = 0;
        for (const DrawingRow& p : drawingRows(ctx.NomeDBGraficoMAIN, QStringLiteral("P"))) {
            n += p[QStringLiteral("ID")] == id;
        }
        return n;
    }

    // Both are taken from the fixture base, which is constructed before these members; the
    // constructor body can therefore use ctx already.
    Database* db = piano.database().get();
    PlanContext& ctx = piano.contesto();
    int refreshes = 0;
};

TEST_F(PlanZonesTest, LeggiZoneGivesOneEmptyRecordWithoutZones) {
    // Four corners like a zone, but on another layer: the layer has to be tested as well as the
    // corner count.
    polygon(QStringLiteral("L1"), {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, "LOCALE");
    const auto zones = LeggiZone(ctx, ctx.NomeDBGraficoMAIN);
    // No zones means one blank record, not an empty array, so a caller has to look at the record
    // and not at the size.
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_TRUE(zones[0].Nome.isEmpty());
    EXPECT_TRUE(zones[0].IdGrafico.isEmpty());
    EXPECT_FALSE(dbc.isOpen());
}

TEST_F(PlanZonesTest, LeggiZoneNumbersZonesInKeyOrderWithTheirCornersInStoredOrder) {
    // Made out of key order; the outline and a 3- and 5-vertex polygon on ZONA are no zones.
    zone(QStringLiteral("Z3"), 20, 0, 30, 10);
    // By key the polygons on the layer run Z1, Z15, Z2, Z25, Z3. The two that are no zones lie
    // between the real ones, so a number used up on a skipped polygon would make Z2 come out as 3.
    zone(QStringLiteral("Z1"), 0, 0, 10, 10);
    polygon(QStringLiteral("Z15"), {{0, 0}, {0, 1}, {1, 1}});
    polygon(QStringLiteral("Z25"), {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    polygon(QStringLiteral("L1"), {{0, 0}, {0, 50}, {50, 50}, {50, 0}}, "LOCALE");
    zone(QStringLiteral("Z2"), 17, 9, 12, 4);

    const auto zones = LeggiZone(ctx, ctx.NomeDBGraficoMAIN);
    // Three zones of four records each, one record for each corner.
    ASSERT_EQ(zones.size(), 12u);
    const char* const ids[] = {"Z1", "Z2", "Z3"};
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // Records 0 to 3 belong to zone 1, 4 to 7 to zone 2 and 8 to 11 to zone 3; for i = 6, 6 /
        // 4 + 1 gives the name 2.
        EXPECT_EQ(zones[i].Nome, QString::number(i / 4 + 1)) << i;
        EXPECT_EQ(zones[i].IdGrafico, QLatin1String(ids[i / 4])) << i;
    }
    const double z2[4][2] = {{17, 9}, {17, 4}, {12, 4}, {12, 9}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(zones[4 + i].X, z2[i][0]) << i;
        EXPECT_EQ(zones[4 + i].Y, z2[i][1]) << i;
    }
}

TEST_F(PlanZonesTest, DisegnaRettangoloZonaDrawsFromTheLastClickAndRemovesTheRubberRectangle) {
    dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
    dbc.SetCurrentLayer(QStringLiteral("LINEA"));
    // The ids a to d stand for the four sides of the rubber rectangle in the scratch drawing. The
    // fifth line, z, must survive, which shows that the sides are removed by id and the drawing is
    // not simply emptied.
    for (const char* id : {"a", "b", "c", "d", "z"}) {
        dbc.AddLine(QLatin1String(id), 0, 0, 1, 1);
    }
    dbc.OpenDrawingDb(QString());
    // The first corner comes from the context, the opposite one from the arguments: click (2,3)
    // and end (7,1) give (2,3), (2,1), (7,1), (7,3).
    ctx.Curr_X_Click = 2;
    ctx.Curr_Y_Click = 3;

    const QString id = DisegnaRettangoloZona(ctx, ctx.NomeDBGraficoMAIN, 7, 1);
    EXPECT_FALSE(dbc.isOpen());
    ASSERT_FALSE(id.trimmed().isEmpty());

    const auto entity = drawingRows(ctx.NomeDBGraficoMAIN, QStringLiteral("E"));
    ASSERT_EQ(entity.size(), 1u);
    // The returned id is compared without surrounding blanks, so padding in it does not matter
    // here.
    EXPECT_EQ(entity[0][QStringLiteral("ID")], id.trimmed());
    EXPECT_EQ(summary(entity[0], {"LAYER", "DESCR", "ELINE"}), QStringLiteral("4 POLYGON   1 256"));
    const auto zones = LeggiZone(ctx, ctx.NomeDBGraficoMAIN);
    ASSERT_EQ(zones.size(), 4u);
    const double expected[4][2] = {{2, 3}, {2, 1}, {7, 1}, {7, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(zones[i].X, expected[i][0]) << i;
        EXPECT_EQ(zones[i].Y, expected[i][1]) << i;
    }
    const auto scratch = drawingRows(ctx.NomeDBGraficoAPP, QStringLiteral("E"));
    ASSERT_EQ(scratch.size(), 1u);
    EXPECT_EQ(scratch[0][QStringLiteral("ID")], QStringLiteral("z"));
}

TEST_F(PlanZonesTest, CancellaZonaOnASideOrCornerOrOutsideDeletesNothing) {
    zone(QStringLiteral("Z1"), 0, 0, 10, 10);
    zone(QStringLiteral("Z2"), 10, 0, 20, 10);
    // Comparing the bytes also catches a file rewritten or marked without any change in the number
    // of zones.
    const auto before = fileBytes(JobFiles::dbfPath(ctx.NomeDBGraficoMAIN));
    // (10,5) and (10,0) lie on the side shared by both zones and belong to neither. (0,0) and
    // (5,10) are on the border of Z1, (25,5) is right of Z2, and (5,-0.001) misses Z1 by a
    // thousandth.
    const struct { double x, y; } points[] = {{10, 5}, {10, 0}, {0, 0}, {5, 10}, {25, 5}, {5, -0.001}};
    for (const auto& p : points) {
        // The id is an output that is written on success alone; a refused click must leave the
        // caller's value as it was.
        QString id = QStringLiteral("untouched");
        EXPECT_FALSE(CancellaZona(ctx, ctx.NomeDBGraficoMAIN, p.x, p.y, id)) << p.x << "," << p.y;
        EXPECT_EQ(id, QStringLiteral("untouched"));
    }
    EXPECT_EQ(rows(QStringLiteral("DatiZone")), 2);
    EXPECT_EQ(fileBytes(JobFiles::dbfPath(ctx.NomeDBGraficoMAIN)), before);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(dbc.isOpen());
}

// Two zones; Z1 has a group with two drawn units and a pipe on each of their four attachments, one of
// them of three lines and one joining the first unit's two attachments.
class ZoneCascadeTest : public PlanZonesTest {
protected:
    void SetUp() override {
        PlanZonesTest::SetUp();
        // The zones touch at x = 10, so the click at (5,5) used below falls strictly inside Z1 and
        // outside Z2.
        zone(QStringLiteral("Z1"), 0, 0, 10, 10);
        zone(QStringLiteral("Z2"), 10, 0, 20, 10);
        const qint64 g1 = group(QStringLiteral("Z1"));
        drawnUnit(g1, QStringLiteral("A1"), QStringLiteral("A2"));
        drawnUnit(g1, QStringLiteral("B1"), QStringLiteral("B2"));
        // Z2 gets its own group, unit and pipe as a control: a cascade that deletes too widely
        // would take them as well.
        const qint64 g2 = group(QStringLiteral("Z2"));
        drawnUnit(g2, QStringLiteral("C1"), QVariant());
        pipe(QStringLiteral("T1"), QStringLiteral("N"), QStringLiteral("A1"), 3, QStringLiteral("DBCMain"));
        // Both ends are attachments of the same unit, so this pipe is found from either side and
        // must still be deleted without trouble.
        pipe(QStringLiteral("T2"), QStringLiteral("A1"), QStringLiteral("A2"));
        pipe(QStringLiteral("T3"), QStringLiteral("B1"), QStringLiteral("N"), 1, QStringLiteral("DBCTermo"),
             QStringLiteral("DBCMain"));
        pipe(QStringLiteral("T4"), QStringLiteral("N"), QStringLiteral("B2"), 2, QStringLiteral("DBCMain"));
        pipe(QStringLiteral("T9"), QStringLiteral("C1"), QStringLiteral("N"), 2, QStringLiteral("DBCTermo"),
             QStringLiteral("DBCMain"));
        // One calculation row for a pipe that goes and one for a pipe that stays.
        db->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (id_grafico) VALUES ('T1'), ('T9')"));
    }

    // Every job row the cascade may touch, as text, to show a failed deletion left them all.
    QString jobRows() {
        QString all;
        for (const char* sql :
             {"SELECT ID, id_grafico FROM DatiZone", "SELECT ID, id_grafico FROM DatiVentilari",
              "SELECT ID_Ventilaro, id_graficoAttacco1 FROM DatiGraficiVentilari",
              "SELECT id_grafico, OrdineSegmento FROM DatiTubi", "SELECT id_grafico FROM DatiTubiCalcolo"}) {
            // Columns are separated by a blank and rows by a line break. The text is compared just
            // with another result of this method, so its layout has no further meaning.
            Query q = db->query(QLatin1String(sql));
            while (q.next()) {
                for (int i = 0; i < q.record().count(); ++i) {
                    all += q.value(i).toString() + QLatin1Char(' ');
                }
                all += QLatin1Char('\n');
            }
        }
        return all;
    }
};

TEST_F(ZoneCascadeTest, CancellaZonaDeletesTheRectangleUnitsPipesGroupAndZone) {
    QString id;
    ASSERT_TRUE(CancellaZona(ctx, ctx.NomeDBGraficoMAIN, 5, 5, id));
    EXPECT_EQ(id, QStringLiteral("Z1"));
    // One refresh for the whole cascade, not one for each of the four pipes.
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(dbc.isOpen());

    EXPECT_EQ(entities(QStringLiteral("Z1")), 0);
    // Corners are records of their own and have to go along with the polygon.
    EXPECT_EQ(vertexRecords(QStringLiteral("Z1")), 0);
    for (const char* pipeId : {"T1", "T2", "T3", "T4"}) {
        EXPECT_EQ(entities(QLatin1String(pipeId)), 0) << pipeId;
    }
    EXPECT_EQ(rows(QStringLiteral("DatiTubi"), QStringLiteral("id_grafico <> 'T9'")), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiTubiCalcolo"), QStringLiteral("id_grafico = 'T1'")), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiGraficiVentilari"), QStringLiteral("id_graficoAttacco1 <> 'C1'")), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiVentilari"), QStringLiteral("id_grafico = 'Z1'")), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiZone"), QStringLiteral("id_grafico = 'Z1'")), 0);

    // The other zone and everything of it stay.
    EXPECT_EQ(entities(QStringLiteral("Z2")), 1);
    EXPECT_EQ(vertexRecords(QStringLiteral("Z2")), 4);
    EXPECT_EQ(entities(QStringLiteral("T9")), 2);
    EXPECT_EQ(rows(QStringLiteral("DatiTubi"), QStringLiteral("id_grafico = 'T9'")), 2);
    EXPECT_EQ(rows(QStringLiteral("DatiTubiCalcolo"), QStringLiteral("id_grafico = 'T9'")), 1);
    // Three units were drawn; a total of 1 shows both that the two of Z1 are gone and that C1 is
    // kept.
    EXPECT_EQ(rows(QStringLiteral("DatiGraficiVentilari")), 1);
    EXPECT_EQ(rows(QStringLiteral("DatiVentilari")), 1);
    EXPECT_EQ(rows(QStringLiteral("DatiZone")), 1);
    const auto zones = LeggiZone(ctx, ctx.NomeDBGraficoMAIN);
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_EQ(zones[0].IdGrafico, QStringLiteral("Z2"));
}

TEST_F(ZoneCascadeTest, AZoneWithoutGroupStillLosesItsRectangleAndRow) {
    // The group is the link from the zone to its units, so removing it cuts the cascade off after
    // the zone itself.
    db->exec(QStringLiteral("DELETE FROM DatiVentilari WHERE id_grafico = 'Z1'"));
    QString id;
    ASSERT_TRUE(CancellaZona(ctx, ctx.NomeDBGraficoMAIN, 5, 5, id));
    EXPECT_EQ(entities(QStringLiteral("Z1")), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiZone"), QStringLiteral("id_grafico = 'Z1'")), 0);
    // Without the group its units are not reached: their rows and pipes stay.
    EXPECT_EQ(rows(QStringLiteral("DatiGraficiVentilari")), 3);
    // All the lines of the fixture: 3 for T1, 1 for T2, 1 for T3, 2 for T4 and 2 for T9.
    EXPECT_EQ(rows(QStringLiteral("DatiTubi")), 9);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ZoneCascadeTest, AFailureHalfWayLeavesTheJobAndThePlanAsTheyWere) {
    // The trigger makes the deletion of the zone row fail. Whatever was deleted from the other
    // tables or the drawing by then has to come back.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON DatiZone "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString rowsBefore = jobRows();
    const QByteArray dbf = fileBytes(JobFiles::dbfPath(ctx.NomeDBGraficoMAIN));
    // The index file is compared too, since records restored beside a changed index would no
    // longer be found by their keys.
    const QByteArray ndx = fileBytes(JobFiles::ndxPath(ctx.NomeDBGraficoMAIN));

    QString id = QStringLiteral("untouched");
    EXPECT_NE(errorNumber([&] { CancellaZona(ctx, ctx.NomeDBGraficoMAIN, 5, 5, id); }), 0);
    EXPECT_EQ(id, QStringLiteral("untouched"));
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(dbc.isOpen());
    // A transaction left open here would swallow the next caller's changes.
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(jobRows(), rowsBefore);
    EXPECT_EQ(fileBytes(JobFiles::dbfPath(ctx.NomeDBGraficoMAIN)), dbf);
    EXPECT_EQ(fileBytes(JobFiles::ndxPath(ctx.NomeDBGraficoMAIN)), ndx);
    // And the control reads the files again, not the changed table.
    EXPECT_EQ(entities(QStringLiteral("Z1")), 1);
    EXPECT_EQ(entities(QStringLiteral("T1")), 3);
    EXPECT_EQ(LeggiZone(ctx, ctx.NomeDBGraficoMAIN).size(), 8u);
}

TEST_F(PlanZonesTest, AnIdWithAnApostropheFindsItsOwnRowsOnly) {
    const QString z = QStringLiteral("Z'1");
    zone(z, 0, 0, 10, 10);
    // In SQL text a doubled apostrophe is one character, so the third id reads Z' OR '1'='1.
    // Together with Z and 1 these are rows that an id pasted into the statement, or cut at its
    // apostrophe, could hit.
    db->exec(QStringLiteral("INSERT INTO DatiZone (id_grafico) VALUES ('Z'), ('1'), ('Z'' OR ''1''=''1')"));
    drawnUnit(group(z), QStringLiteral("A'1"), QStringLiteral("A'2"));
    group(QStringLiteral("Z"));
    pipe(QStringLiteral("T'1"), QStringLiteral("A'1"), QStringLiteral("N"), 1, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));
    // Ends on node A, the part of A'1 before the apostrophe, and must not be taken for it.
    pipe(QStringLiteral("T2"), QStringLiteral("A"), QStringLiteral("N"), 1, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));

    QString id;
    ASSERT_TRUE(CancellaZona(ctx, ctx.NomeDBGraficoMAIN, 5, 5, id));
    EXPECT_EQ(id, z);
    // Four zone rows went in and the one with exactly this id is gone.
    EXPECT_EQ(rows(QStringLiteral("DatiZone")), 3);
    EXPECT_EQ(rows(QStringLiteral("DatiZone"), QStringLiteral("id_grafico = ?"), {z}), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiVentilari")), 1);
    EXPECT_EQ(rows(QStringLiteral("DatiGraficiVentilari")), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiTubi")), 1);
    EXPECT_EQ(entities(QStringLiteral("T'1")), 0);
    EXPECT_EQ(entities(QStringLiteral("T2")), 1);
}

// CancellaTrattoDiTubo on an open plan, as its callers use it.
class PipeDeletionTest : public PlanZonesTest {
protected:
    int cancella(const QString& a1, const QString& a2) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        // The result counts pipes, not lines or rows. The drawing must be open before the call,
        // and is released here afterwards so that pipe() and entities() start from a closed
        // control.
        const int n = PipeDeletion::CancellaTrattoDiTubo(dbc, *db, a1, a2);
        EXPECT_TRUE(dbc.isOpen()); // it leaves the caller's database open
        dbc.OpenDrawingDb(QString());
        return n;
    }
};

TEST_F(PipeDeletionTest, RemovesEveryLineAndRowOfThePipesEndingOnTheAttachments) {
    pipe(QStringLiteral("T1"), QStringLiteral("N"), QStringLiteral("A1"), 4, QStringLiteral("DBCMain"));
    pipe(QStringLiteral("T2"), QStringLiteral("A1"),
         QStringLiteral("A2")); // between the unit's two attachments
    pipe(QStringLiteral("T3"), QStringLiteral("A2"), QStringLiteral("N"), 2, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));
    pipe(QStringLiteral("T4"), QStringLiteral("B1"), QStringLiteral("N"), 2, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));
    // A node of that id in another drawing database is another node.
    pipe(QStringLiteral("T5"), QStringLiteral("A1"), QStringLiteral("N"), 1, QStringLiteral("DBCMain"),
         QStringLiteral("DBCMain"));
    db->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (id_grafico) VALUES ('T1'), ('T1'), ('T4')"));

    // T1 has four lines, T2 one and T3 two, yet the result is 3. T2 touches both attachments and
    // is counted once.
    EXPECT_EQ(cancella(QStringLiteral("A1"), QStringLiteral("A2")), 3);
    for (const char* gone : {"T1", "T2", "T3"}) {
        EXPECT_EQ(entities(QLatin1String(gone)), 0) << gone;
        EXPECT_EQ(rows(QStringLiteral("DatiTubi"), QStringLiteral("id_grafico = ?"), {QLatin1String(gone)}),
                  0)
            << gone;
    }
    EXPECT_EQ(entities(QStringLiteral("T4")), 2);
    EXPECT_EQ(entities(QStringLiteral("T5")), 1);
    // Two rows of T4 and one of T5 remain.
    EXPECT_EQ(rows(QStringLiteral("DatiTubi")), 3);
    // Both calculation rows of T1 are gone, so more than one row for a pipe is handled; the one
    // left belongs to T4.
    EXPECT_EQ(rows(QStringLiteral("DatiTubiCalcolo")), 1);
    // A second call finds nothing and reports 0, so repeating the deletion does no harm.
    EXPECT_EQ(cancella(QStringLiteral("A1"), QStringLiteral("A2")), 0);
}

TEST_F(PipeDeletionTest, AnEmptyAttachmentMatchesNothing) {
    pipe(QStringLiteral("T1"), QStringLiteral("A1"), QStringLiteral("N"), 1, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));
    // T2 and T3 each have an end without a node id in DBCTermo. Were an empty attachment compared
    // like any other, it could pair with these ends and delete pipes that have nothing to do with
    // the unit.
    pipe(QStringLiteral("T2"), QString(), QStringLiteral("N"), 1, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));
    pipe(QStringLiteral("T3"), QStringLiteral("N"), QString(), 2, QStringLiteral("DBCMain"));
    EXPECT_EQ(cancella(QStringLiteral("A1"), QString()), 1);
    EXPECT_EQ(cancella(QString(), QString()), 0);
    EXPECT_EQ(rows(QStringLiteral("DatiTubi")), 3);
    EXPECT_EQ(entities(QStringLiteral("T2")), 1);
    EXPECT_EQ(entities(QStringLiteral("T3")), 2);
}

TEST_F(PipeDeletionTest, ARowWithoutDrawingIdTakesNoOtherEntityWithIt) {
    zone(QStringLiteral("Z1"), 0, 0, 10, 10);
    // The row matches by its node but names no entity. It is deleted and counted, while the blank
    // id must not be used to pick entities in the drawing.
    db->exec(QStringLiteral("INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI) "
                            "VALUES ('', 'A1', 'DBCTermo')"));
    EXPECT_EQ(cancella(QStringLiteral("A1"), QString()), 1);
    EXPECT_EQ(rows(QStringLiteral("DatiTubi")), 0);
    EXPECT_EQ(entities(QStringLiteral("Z1")), 1);
}

TEST_F(PipeDeletionTest, JoinsTheCallersTransaction) {
    pipe(QStringLiteral("T1"), QStringLiteral("A1"), QStringLiteral("N"), 2, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));
    db->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (id_grafico) VALUES ('T1')"));
    {
        Transaction caller(*db);
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        EXPECT_EQ(PipeDeletion::CancellaTrattoDiTubo(dbc, *db, QStringLiteral("A1"), QString()), 1);
        // Still the caller's single level: the call has neither committed it nor left a nested one
        // open.
        EXPECT_EQ(db->transactionDepth(), 1);
        EXPECT_EQ(rows(QStringLiteral("DatiTubi")), 0);
        // Undoing the outer transaction must bring back the rows of both tables, which works just
        // if the call committed nothing for good.
        caller.rollback();
    }
    EXPECT_EQ(rows(QStringLiteral("DatiTubi")), 2);
    EXPECT_EQ(rows(QStringLiteral("DatiTubiCalcolo")), 1);
    dbc.OpenDrawingDb(QString());
}

} // namespace

/*
 * Checks how zone polygons in a stored drawing get their fill codes, singly, in a list, or as a
 * highlight moving from one zone to another. Each test starts from the drawing built in SetUp,
 * passes the control and the drawing's path to the functions under test, then reads the entities
 * back by path rather than through the control. The expected strings therefore show what was
 * stored.
 */
#include "../support/ScriptedUserInterface.h"
#include "drawing/RiempimentoZone.h"
#include "support/DrawingReader.h"
#include "support/PlanFixture.h"

#include <gtest/gtest.h>

using namespace RiempimentoZone;

namespace {

// The main drawing of a new job's plan with two zones, Z1 and Z2, and a line.
class RiempimentoZoneTest : public ::testing::Test, protected PlanFixture {
protected:
    RiempimentoZoneTest() : PlanFixture(Lavoro::Schema) {}

    void SetUp() override {
        dbc.OpenDrawingDb(path);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        for (const char* id : {"Z1", "Z2"}) {
            // Text "testo" and ELINE 3 differ from the empty text and 256 that a rewrite leaves,
            // so an untouched zone can be told from a rewritten one.
            dbc.BeginPolygon(QLatin1String(id), 1, QStringLiteral("testo"));
            dbc.SetField(QStringLiteral("ELINE"), QStringLiteral("3"));
            dbc.AddVertex(0, 0);
            dbc.AddVertex(0, 1);
            dbc.AddVertex(1, 1);
        }
        dbc.AddLine(QStringLiteral("L1"), 0, 0, 1, 1);
        dbc.OpenDrawingDb(QString());
    }

    // "DESCR ELINE TEXT" of the entity with that id.
    QString entita(const QString& id) {
        for (const DrawingRow& e : drawingRows(path, QStringLiteral("E"))) {
            if (e[QStringLiteral("ID")] == id) {
                return summary(e, {"DESCR", "ELINE", "TEXT"});
            }
        }
        // An absent id gives a word no expectation matches, so the comparison fails readably.
        return QStringLiteral("missing");
    }

    // Initialised after the PlanFixture base, which must already have set up piano.
    const QString path = piano.percorsi().NomeDBGraficoMAIN;
};

} // namespace

TEST_F(RiempimentoZoneTest, EveryZonePolygonGetsTheCodeAndANonPolygonIsReportedAndSkipped) {
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ok);
    // Z2 comes after both unusable ids, so its new code proves the loop carries on past them.
    ImpostaCodiceZone(dbc, path, {"Z1", "L1", "NONE", "Z2"}, CodiceContorno);
    EXPECT_FALSE(dbc.isOpen());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, QStringLiteral("Errore"));
    // DESCR goes from "POLYGON   1" to "POLYGON   7", ELINE from 3 to 256, and the emptied TEXT
    // leaves the trailing space.
    EXPECT_EQ(entita(QStringLiteral("Z1")), QStringLiteral("POLYGON   7 256 "));
    EXPECT_EQ(entita(QStringLiteral("Z2")), QStringLiteral("POLYGON   7 256 "));
    EXPECT_EQ(entita(QStringLiteral("L1")).left(4), QStringLiteral("LINE"));
}

TEST_F(RiempimentoZoneTest, OneZoneIsRewrittenWhateverItIsAndAMissingIdChangesNothing) {
    ImpostaCodiceZona(dbc, path, QStringLiteral("Z2"), CodicePieno);
    EXPECT_FALSE(dbc.isOpen());
    // The zone already had code 1, so only ELINE and TEXT reveal the rewrite.
    EXPECT_EQ(entita(QStringLiteral("Z2")), QStringLiteral("POLYGON   1 256 "));
    EXPECT_EQ(entita(QStringLiteral("Z1")), QStringLiteral("POLYGON   1 3 testo"));

    ImpostaCodiceZona(dbc, path, QStringLiteral("gone"), CodicePieno);
    // Still Z1, Z2 and L1: no row was added for the unknown id.
    EXPECT_EQ(drawingRows(path, QStringLiteral("E")).size(), 3u);
}

TEST_F(RiempimentoZoneTest, HighlightPutsThePreviousZoneBackAndFillsTheNewOneInOneOpening) {
    ImpostaCodiceZone(dbc, path, {"Z1", "Z2"}, CodiceContorno);
    // Z1 now stands as the highlighted zone (1) and Z2 as a plain one (7).
    ImpostaCodiceZona(dbc, path, QStringLiteral("Z1"), CodicePieno);

    EvidenziaZona(dbc, path, QStringLiteral("Z1"), QStringLiteral("Z2"));
    EXPECT_FALSE(dbc.isOpen());
    EXPECT_EQ(entita(QStringLiteral("Z1")), QStringLiteral("POLYGON   7 256 "));
    EXPECT_EQ(entita(QStringLiteral("Z2")), QStringLiteral("POLYGON   1 256 "));

    // The zone highlighted before has been deleted: the new one is highlighted all the same.
    EvidenziaZona(dbc, path, QStringLiteral("gone"), QStringLiteral("Z1"));
    EXPECT_EQ(entita(QStringLiteral("Z1")), QStringLiteral("POLYGON   1 256 "));
    // Z2 keeps its highlight because it was not named as the previous zone.
    EXPECT_EQ(entita(QStringLiteral("Z2")), QStringLiteral("POLYGON   1 256 "));

    // No current row: only the previous zone goes back; a row without a drawing id touches nothing.
    EvidenziaZona(dbc, path, QStringLiteral("Z1"), std::nullopt);
    EXPECT_EQ(entita(QStringLiteral("Z1")), QStringLiteral("POLYGON   7 256 "));
    EvidenziaZona(dbc, path, QString(), QString());
    EXPECT_EQ(entita(QStringLiteral("L1")).left(4), QStringLiteral("LINE"));
    EXPECT_EQ(entita(QStringLiteral("Z1")), QStringLiteral("POLYGON   7 256 "));
}

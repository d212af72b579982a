// A group's drawn units on the plan: the pipes that end on them, erasing them with those pipes and
// rows, and storing the rows of new ones.
#include "drawing/ApparecchiDisegnati.h"
#include "support/DrawingReader.h"
#include "support/PlanFixture.h"

#include <gtest/gtest.h>

using namespace ApparecchiDisegnati;

namespace {

// A job with two zones, Z1 and Z2, each with its group and its layer of unit symbols in DBCTermo,
// and the main drawing's pipe layer. Group 1 has two drawn units (R1/S1, R2 without a supply
// attachment), group 2 one (R3/S3).
class ApparecchiDisegnatiTest : public ::testing::Test, protected PlanFixture {
protected:
    ApparecchiDisegnatiTest() : PlanFixture(Lavoro::Schema) {}

    void SetUp() override {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
        for (const char* zona : {"Z1", "Z2"}) {
            dbc.DefineLayer(QLatin1String(zona), 7, 0);
            dbc.SetCurrentLayer(QLatin1String(zona));
            // Four symbols per layer: simboli() returns 4 for a zone left alone and 0 for an
            // erased one.
            for (int i = 0; i < 4; ++i) {
                dbc.AddCircle(QString(), i, 0, 0.1);
            }
        }
        dbc.OpenDrawingDb(QString());
        // The new row's id is the key by which the unit rows refer to their group.
        g1 = db->insert(QStringLiteral("INSERT INTO DatiVentilari (id_grafico) VALUES ('Z1')"));
        g2 = db->insert(QStringLiteral("INSERT INTO DatiVentilari (id_grafico) VALUES ('Z2')"));
        unita(g1, QStringLiteral("R1"), QStringLiteral("S1"));
        unita(g1, QStringLiteral("R2"), QVariant());
        unita(g2, QStringLiteral("R3"), QStringLiteral("S3"));
    }

    void unita(qint64 gruppo, const QString& a1, const QVariant& a2) {
        // NumeroVentilaro is left unset here; the last test uses that to tell these rows from the
        // ones it stores.
        db->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                                "id_graficoAttacco2) VALUES (?, ?, ?)"),
                 {gruppo, a1, a2});
    }

    // A pipe of `lines` lines between two nodes: its rows, a calculation row and its line entities.
    void tubo(const QString& id, const QString& nodoI, const QString& nodoF, int lines = 1,
              const QString& dbI = QStringLiteral("DBCTermo"),
              const QString& dbF = QStringLiteral("DBCTermo")) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        for (int i = 0; i < lines; ++i) {
            // All lines of a pipe carry the same id, so erasing by id has to take every one of
            // them.
            dbc.AddLine(id, i, 0, i + 1, 0);
            // One row per line, all with the same end nodes, but a single calculation row per pipe
            // further down. A pipe of 3 lines therefore has 3 rows in DatiTubi and 1 in
            // DatiTubiCalcolo.
            db->exec(QStringLiteral("INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                                    "id_graficoNodoF, DBGraficoNodoF) VALUES (?, ?, ?, ?, ?)"),
                     {id, nodoI, dbI, nodoF, dbF});
        }
        db->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (id_grafico) VALUES (?)"), {id});
        dbc.OpenDrawingDb(QString());
    }

    int righe(const QString& table, const QString& where, const QVariantList& values = {}) {
        // Table and condition are pasted into the statement, while values are bound to its
        // question marks. Passing both texts to a single arg() call keeps a percent sign in the
        // condition from being taken for a placeholder.
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values)
            .toInt();
    }
    int linee(const QString& id) {
        int n = 0;
        for (const DrawingRow& e : drawingRows(ctx.NomeDBGraficoMAIN, QStringLiteral("E"))) {
            n += e[QStringLiteral("ID")] == id;
        }
        return n;
    }
    // Entities per layer number, and the layer names of DBCTermo.
    int simboli(const QString& zona) {
        QString numero;
        // Entities refer to their layer by number, so the zone's name is first looked up among the
        // layer records.
        for (const DrawingRow& l : drawingRows(ctx.NomeDBGraficoTERMO, QStringLiteral("L"))) {
            if (l[QStringLiteral("DESCR")] == zona) {
                numero = l[QStringLiteral("ID")];
            }
        }
        // Without this check a lost layer record would give a count of 0 and look like a
        // successful erase.
        EXPECT_FALSE(numero.isEmpty()) << "the layer record of " << zona.toStdString() << " stays";
        int n = 0;
        for (const DrawingRow& e : drawingRows(ctx.NomeDBGraficoTERMO, QStringLiteral("E"))) {
            n += e[QStringLiteral("LAYER")] == numero;
        }
        return n;
    }

    // The base classes are built before these members, so `piano` is ready when they are
    // initialized. `db` is a plain pointer that owns nothing.
    PlanContext& ctx = piano.contesto();
    Database* db = piano.database().get();
    qint64 g1 = 0, g2 = 0;
};

} // namespace

TEST_F(ApparecchiDisegnatiTest, PipesEndingOnEitherAttachmentAreFoundAndEmptyIdsMatchNothing) {
    const auto gruppo1 = UnitaDelGruppo(*db, g1);
    // An assertion, since the next line indexes the second unit.
    ASSERT_EQ(gruppo1.size(), 2u);
    EXPECT_EQ(gruppo1[1].attacco2, QString()) << "a Null supply attachment reads empty";
    EXPECT_FALSE(EsistonoTubazioniCollegate(*db, gruppo1));

    // Pipe rows with empty node ids in DBCTermo, and a node of the same id in another database.
    tubo(QStringLiteral("T0"), QString(), QString());
    // R1 is an attachment of group 1, but this node lies in DBCMain: the id alone must not match,
    // only id and database together.
    tubo(QStringLiteral("T9"), QStringLiteral("R1"), QStringLiteral("N"), 1, QStringLiteral("DBCMain"),
         QStringLiteral("DBCMain"));
    EXPECT_FALSE(EsistonoTubazioniCollegate(*db, gruppo1));

    // The pipe runs from the main drawing's node to the attachment, or the other way.
    const struct {
        const char *nodoI, *nodoF;
        bool inizioSulMain, atteso;
    } casi[] = {
        {"N", "S1", true, true},    // only on a supply attachment
        {"R2", "N", false, true},   // on a return attachment
        {"S3", "N", false, false},  // another group's
        {"R1", "S3", true, false},  // a main-drawing node of an attachment's id, to another group's
        {"S3", "S1", false, false}, // a main-drawing end of an attachment's id, from another group's
    };
    for (const auto& c : casi) {
        // Each case replaces T1, so the answer depends on that case alone; T0 and T9 stay in the
        // table throughout and must keep matching nothing.
        db->exec(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = 'T1'"));
        const QString main = QStringLiteral("DBCMain"), termo = QStringLiteral("DBCTermo");
        // One end lies in the main drawing and the other in DBCTermo. For R1-S3 with the start on
        // the main drawing, R1 is just a node of the same name and S3 belongs to group 2, so the
        // answer is no.
        tubo(QStringLiteral("T1"), QLatin1String(c.nodoI), QLatin1String(c.nodoF), 1,
             c.inizioSulMain ? main : termo, c.inizioSulMain ? termo : main);
        EXPECT_EQ(EsistonoTubazioniCollegate(*db, gruppo1), c.atteso) << c.nodoI << "-" << c.nodoF;
    }
}

TEST_F(ApparecchiDisegnatiTest, ErasingAGroupTakesItsSymbolsPipesAndRowsAndLeavesTheOtherGroup) {
    // T1 has three lines and ends on group 1 through its final node only, the start being in the
    // main drawing.
    tubo(QStringLiteral("T1"), QStringLiteral("N"), QStringLiteral("R1"), 3, QStringLiteral("DBCMain"));
    tubo(QStringLiteral("T2"), QStringLiteral("R1"), QStringLiteral("S1")); // between one unit's attachments
    tubo(QStringLiteral("T3"), QStringLiteral("R3"), QStringLiteral("N"), 2, QStringLiteral("DBCTermo"),
         QStringLiteral("DBCMain"));
    // R2 has no supply attachment; if its empty id were compared like the others, this pipe would
    // be erased too.
    tubo(QStringLiteral("T4"), QString(), QString()); // empty node ids

    // The blanks around the zone name must not keep its layer from being found.
    const Cancellazione esito = CancellaApparecchiDisegnati(ctx, *db, g1, QStringLiteral(" Z1 "));
    EXPECT_TRUE(esito.eseguita);
    // Pipes are counted, not lines or matching ends: T1 with its three lines is one, and T2, which
    // touches the group at both ends, is one as well.
    EXPECT_EQ(esito.tubi, 2);
    EXPECT_FALSE(dbc.isOpen());
    EXPECT_EQ(simboli(QStringLiteral("Z1")), 0);
    EXPECT_EQ(simboli(QStringLiteral("Z2")), 4);
    for (const char* via : {"T1", "T2"}) {
        EXPECT_EQ(linee(QLatin1String(via)), 0) << via;
        EXPECT_EQ(righe(QStringLiteral("DatiTubi"), QStringLiteral("id_grafico = ?"), {QLatin1String(via)}),
                  0);
        EXPECT_EQ(
            righe(QStringLiteral("DatiTubiCalcolo"), QStringLiteral("id_grafico = ?"), {QLatin1String(via)}),
            0);
    }
    EXPECT_EQ(linee(QStringLiteral("T3")), 2);
    // Two rows of T3 and one of T4; the calculation table below holds one for each.
    EXPECT_EQ(righe(QStringLiteral("DatiTubi"), QStringLiteral("id_grafico IN ('T3', 'T4')")), 3);
    EXPECT_EQ(righe(QStringLiteral("DatiTubiCalcolo"), QStringLiteral("id_grafico IN ('T3', 'T4')")), 2);
    EXPECT_EQ(righe(QStringLiteral("DatiGraficiVentilari"), QStringLiteral("ID_Ventilaro = ?"), {g1}), 0);
    EXPECT_EQ(righe(QStringLiteral("DatiGraficiVentilari"), QStringLiteral("ID_Ventilaro = ?"), {g2}), 1);
}

TEST_F(ApparecchiDisegnatiTest, AGroupWithoutDrawnUnitsTouchesNothing) {
    // The group itself remains in DatiVentilari; only its drawn units are gone.
    db->exec(QStringLiteral("DELETE FROM DatiGraficiVentilari WHERE ID_Ventilaro = ?"), {g1});
    const auto prima = drawingRows(ctx.NomeDBGraficoTERMO).size();
    const Cancellazione esito = CancellaApparecchiDisegnati(ctx, *db, g1, QStringLiteral("Z1"));
    EXPECT_FALSE(esito.eseguita);
    EXPECT_EQ(esito.tubi, 0);
    EXPECT_EQ(drawingRows(ctx.NomeDBGraficoTERMO).size(), prima);
    // The zone's layer still holds symbols and its name was passed in, but with no unit rows the
    // erase does not start.
    EXPECT_EQ(simboli(QStringLiteral("Z1")), 4);
}

TEST_F(ApparecchiDisegnatiTest, AZoneWithoutItsLayerStillLosesItsPipesAndRows) {
    tubo(QStringLiteral("T1"), QStringLiteral("N"), QStringLiteral("R2"), 1, QStringLiteral("DBCMain"));
    // No layer has this name, and its apostrophe would break a statement or filter that pasted the
    // name in unescaped. The missing layer must neither stop the erase nor spread it to the
    // symbols of other zones.
    const Cancellazione esito = CancellaApparecchiDisegnati(ctx, *db, g1, QStringLiteral("it's Z9"));
    EXPECT_EQ(esito.tubi, 1);
    EXPECT_EQ(simboli(QStringLiteral("Z1")), 4);
    EXPECT_EQ(simboli(QStringLiteral("Z2")), 4);
    EXPECT_EQ(linee(QStringLiteral("T1")), 0);
    EXPECT_EQ(righe(QStringLiteral("DatiGraficiVentilari"), QStringLiteral("ID_Ventilaro = ?"), {g1}), 0);
}

TEST_F(ApparecchiDisegnatiTest, AFailedEraseRollsTheJobRowsBackAndClosesTheDrawing) {
    tubo(QStringLiteral("T1"), QStringLiteral("N"), QStringLiteral("R2"), 1, QStringLiteral("DBCMain"));
    // The trigger refuses just R2, the second unit of the group. ABORT undoes only the statement
    // that failed, so changes made by earlier statements can come back only through the rollback
    // of the whole transaction.
    db->exec(QStringLiteral("CREATE TRIGGER rifiuta BEFORE DELETE ON DatiGraficiVentilari "
                            "WHEN OLD.id_graficoAttacco1 = 'R2' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_ANY_THROW(CancellaApparecchiDisegnati(ctx, *db, g1, QStringLiteral("Z1")));
    EXPECT_FALSE(dbc.isOpen());
    // A transaction left open would swallow the caller's later changes, so the depth must be back
    // at zero after the throw.
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(righe(QStringLiteral("DatiGraficiVentilari"), QStringLiteral("ID_Ventilaro = ?"), {g1}), 2);
    EXPECT_EQ(righe(QStringLiteral("DatiTubi"), QStringLiteral("id_grafico = 'T1'")), 1);
    EXPECT_EQ(righe(QStringLiteral("DatiTubiCalcolo"), QStringLiteral("id_grafico = 'T1'")), 1);
    // The drawing has no rollback: what was removed from it stays removed.
    EXPECT_EQ(simboli(QStringLiteral("Z1")), 0);
}

TEST_F(ApparecchiDisegnatiTest, NewUnitsAreStoredTogetherOrNotAtAll) {
    // Parallel lists: the same index in each describes one unit, so index 0 is a1, b1, u1, t1,
    // number 1 and label "4,1". They must be equally long.
    UnitaNuove nuove;
    nuove.attacco1 = {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")};
    nuove.attacco2 = {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")};
    nuove.apparecchio = {QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3")};
    nuove.testo = {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")};
    nuove.numero = {1, 2, 3};
    nuove.etichetta = {QStringLiteral("4,1"), QStringLiteral("4,2"), QStringLiteral("4,3")};

    // Refuses the third unit, when two have already been inserted; those two must disappear again.
    db->exec(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON DatiGraficiVentilari "
                            "WHEN NEW.NumeroVentilaro = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_ANY_THROW(
        SalvaApparecchiDisegnati(*db, g2, 7, QStringLiteral("Z2"), QStringLiteral("VENTILAROP"), nuove));
    // The one row left is R3 from SetUp.
    EXPECT_EQ(righe(QStringLiteral("DatiGraficiVentilari"), QStringLiteral("ID_Ventilaro = ?"), {g2}), 1);
    EXPECT_EQ(db->transactionDepth(), 0);

    db->exec(QStringLiteral("DROP TRIGGER rifiuta"));
    // The very same input now goes through, which shows that the trigger caused the failure and
    // that the failed attempt left nothing in the way.
    SalvaApparecchiDisegnati(*db, g2, 7, QStringLiteral("Z2"), QStringLiteral("VENTILAROP"), nuove);
    // The condition on NumeroVentilaro leaves out R3, and the ordering makes the k-th row the unit
    // numbered k.
    Query q = db->query(QStringLiteral("SELECT * FROM DatiGraficiVentilari WHERE ID_Ventilaro = ? AND "
                                       "NumeroVentilaro IS NOT NULL ORDER BY NumeroVentilaro"),
                        {g2});
    int k = 0;
    while (q.next()) {
        // Counted up before the checks because the ids and numbers start at 1: the first row is
        // compared with u1, a1, b1 and t1.
        ++k;
        EXPECT_EQ(q.value(QStringLiteral("ID_Zona")).toInt(), 7);
        EXPECT_EQ(q.text(QStringLiteral("id_graficoVentilaro")), QStringLiteral("u%1").arg(k));
        EXPECT_EQ(q.text(QStringLiteral("id_graficoAttacco1")), QStringLiteral("a%1").arg(k));
        EXPECT_EQ(q.text(QStringLiteral("id_graficoAttacco2")), QStringLiteral("b%1").arg(k));
        EXPECT_EQ(q.text(QStringLiteral("id_graficoTesto")), QStringLiteral("t%1").arg(k));
        EXPECT_EQ(q.text(QStringLiteral("id_graficoZona")), QStringLiteral("Z2"));
        EXPECT_EQ(q.value(QStringLiteral("NumeroVentilaro")).toInt(), k);
        EXPECT_EQ(q.text(QStringLiteral("NumeroVentilaroSuDisegno")), QStringLiteral("4,%1").arg(k));
        EXPECT_EQ(q.text(QStringLiteral("BlockName")), QStringLiteral("VENTILAROP"));
    }
    // With no rows the loop would check nothing and pass, so the count is needed too.
    EXPECT_EQ(k, 3);
}

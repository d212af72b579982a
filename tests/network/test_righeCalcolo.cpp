/*
 * Checks how an analysed pipe network is turned into rows of the job database and cleared away
 * again. A tree of segments is written with one DatiTubiCalcolo row per segment and one
 * DatiIDGraficiTubi row per merged pipe, joined by ID_Tratto, which the write also stores back in
 * the tree. The two ways of clearing differ in reach: one also erases the numbers drawn on the
 * plan, the other leaves the drawing alone. The recount of bends finds its segment through that
 * same key.
 */
#include "network/RigheCalcolo.h"
#include "network/core/TrattoRete.h"
#include "support/Errors.h"
#include "support/PipeFixture.h"

using namespace RigheCalcolo;

namespace {

// Supply network: A (nodes 1 - 2, 12.3456 m, three merged pipes) leads to B, a unit heater's segment,
// and to C, a door unit's.
struct Rete {
    RadiciRete radici;
    TrattoRete *a = nullptr, *b = nullptr, *c = nullptr;

    Rete() {
        NuoveRadici(radici);
        a = &radici[0]->Add();
        a->TipoDiTratto = 2;
        a->IDUnivoco = 1;
        a->TipoNodoCollegato = -1;
        a->NodoIniziale = 1;
        a->NodoFinale = 2;
        a->Lunghezza = 12.3456;
        a->Curve = 3;
        for (const char* id : {"p1", "p2", "p3"}) {
            a->AddIDGrafico(QLatin1String(id));
        }
        // The child collection has to exist before Add is called on it. The tests still use b
        // after c has been added, so Add must not move the segments already in the collection.
        a->TrattiAValle = std::make_unique<TrattiDalNodo>();
        b = &a->TrattiAValle->Add();
        terminale(*b, 2, 0, "t9", "3", "p4");
        c = &a->TrattiAValle->Add();
        terminale(*c, 3, 1000, "u1", "1", "p5");
    }

    // Fills a segment that ends at a terminal. It sets no final node, so the row's Nodi text takes
    // its second half from NumeroEstremoCollegato: start node 2 and number 3 give 2 - 3.
    static void terminale(TrattoRete& t, int idUnivoco, int tipo, const char* attacco, const char* numero,
                          const char* tubo) {
        t.TipoDiTratto = 2;
        t.IDUnivoco = idUnivoco;
        t.TrattoTerminale = true;
        t.NodoIniziale = 2;
        t.TipoNodoCollegato = static_cast<std::int16_t>(tipo);
        t.IDGraficoNodoEstremo = QLatin1String(attacco);
        t.NumeroEstremoCollegato = QLatin1String(numero);
        t.Lunghezza = 4;
        t.AltreCurve = 1;
        t.AddIDGrafico(QLatin1String(tubo));
    }
};

} // namespace

// Rows go in parent first because a child row stores its parent's key, so that key must be known
// before the subtree is written; a root segment has -1 instead. The pipes of a segment wait until
// its subtree is done, which gives p4, p5 and then p1 to p3. The length is rounded only in the
// row, 12.3456 becoming 12.35.
TEST_F(PipeTest, TheTreesRowsComeInPreOrderWithTheirPipesAfterTheSubtree) {
    Rete rete;
    CreaTrattiCalcolo(*job, *rete.radici[0]);
    const int a = rete.a->ID_Tratto, b = rete.b->ID_Tratto, c = rete.c->ID_Tratto;
    ASSERT_GT(a, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(rete.a->ID_TrattoPadre, -1);
    EXPECT_EQ(rete.b->ID_TrattoPadre, a);
    EXPECT_DOUBLE_EQ(rete.a->Lunghezza, 12.3456); // the tree keeps its value
    EXPECT_EQ(righeDi(QStringLiteral("SELECT ID_Tratto, ID_TrattoPADRE, TipoEstremo, IDEstremo, IDUnivoco, "
                                     "TipoDiRete, LunghezzaTot, AltreCurve, CurveCalcolate, Nodi "
                                     "FROM DatiTubiCalcolo ORDER BY rowid")),
              QStringList({QStringLiteral("%1|-1|-1| |1|2|12.35|0|3|1 - 2").arg(a),
                           QStringLiteral("%1|%2|0|t9|2|2|4|1|0|2 - 3").arg(b).arg(a),
                           QStringLiteral("%1|%2|1000|u1|3|2|4|1|0|2 - 1").arg(c).arg(a)}));
    EXPECT_EQ(righeDi(QStringLiteral("SELECT ID_Tratto, id_grafico FROM DatiIDGraficiTubi ORDER BY rowid")),
              QStringList({QStringLiteral("%1|p4").arg(b), QStringLiteral("%1|p5").arg(c),
                           QStringLiteral("%1|p1").arg(a), QStringLiteral("%1|p2").arg(a),
                           QStringLiteral("%1|p3").arg(a)}));

    // An empty root writes nothing.
    CreaTrattiCalcolo(*job, *rete.radici[1]);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt(), 3);
}

// DatiIDGraficiTubi is not emptied with the analysis, so a reused key would attach old pipes to a
// new segment. Each tree has five pipes: two analyses leave 10 rows, and 5 of them find no
// segment.
TEST_F(PipeTest, ASecondAnalysisNeverReusesTheKeysTheFirstPipeRowsStillName) {
    Rete prima;
    CreaTrattiCalcolo(*job, *prima.radici[0]);
    const int vecchio = prima.c->ID_Tratto;
    AzzeraAnalisiReti(*job);
    Rete seconda;
    CreaTrattiCalcolo(*job, *seconda.radici[0]);
    EXPECT_GT(seconda.a->ID_Tratto, vecchio);
    // Both analyses' pipe rows stay; those of the first name keys that are gone.
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiIDGraficiTubi")).toInt(), 10);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiIDGraficiTubi d WHERE NOT EXISTS "
                                         "(SELECT 1 FROM DatiTubiCalcolo c WHERE c.ID_Tratto = d.ID_Tratto)"))
                  .toInt(),
              5);
}

TEST_F(PipeTest, AFailedWriteOfTheTreeLeavesNoRows) {
    // The pipe p3 is the last row of the whole tree to be written, so by then three segment rows
    // and four pipe rows are in. Finding both tables empty shows that the write is undone as a
    // whole.
    job->exec(QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON DatiIDGraficiTubi WHEN NEW.id_grafico = 'p3' "
                             "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    Rete rete;
    EXPECT_NE(errorNumber([&] { CreaTrattiCalcolo(*job, *rete.radici[0]); }), 0);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt(), 0);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiIDGraficiTubi")).toInt(), 0);
}

// The plan's numbers: two texts on NUMERIANDATA, one on NUMERIRITORNO, one free text.
class NumbersTest : public PipeTest {
protected:
    void scriviNumeri(bool ritorno) {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoMAIN);
        for (const char* name : {"VESTIZIONE", "NUMERIANDATA", "NUMERIRITORNO"}) {
            if (ritorno || QLatin1String(name) != QLatin1String("NUMERIRITORNO")) {
                dbc.DefineLayer(QLatin1String(name), 7, 0);
            }
        }
        testo("NUMERIANDATA", "1");
        testo("NUMERIANDATA", "2");
        if (ritorno) {
            testo("NUMERIRITORNO", "1");
        }
        testo("VESTIZIONE", "nota");
        dbc.SetCurrentLayer(QStringLiteral("NUMERIANDATA"));
        dbc.AddLine(QString(), 0, 0, 1, 1); // not a text: stays
        dbc.OpenDrawingDb(QString());
        job->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (Nodi) VALUES ('1 - 2')"));
        job->exec(QStringLiteral("INSERT INTO DatiAnalisiReti (QualeRete) VALUES (0)"));
        job->exec(QStringLiteral("INSERT INTO StampaDPBilanciamento (Tratto_andata) VALUES ('1 - 2')"));
        tubo("ANDATA", {{0, 0}, {10, 0}});
        // Marks the pipe as visited, so that the tests can tell whether a clearing step resets the
        // mark.
        job->exec(QStringLiteral("UPDATE DatiTubi SET Passato = 1"));
    }

    void testo(const char* layer, const char* text) {
        dbc.SetCurrentLayer(QLatin1String(layer));
        dbc.AddText(QString(), 0, 0, QStringLiteral("L"), 1, 0, 0.1, QLatin1String(text));
    }

    // Reads the TEXT of the entities in key order, starting from the E section and stopping at the
    // first record of another one. Entities that are not texts give an empty string, so they still
    // show up in the list.
    QStringList testi() {
        QStringList result;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        dbc.Seek(QStringLiteral("E"));
        for (; !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("E"); dbc.Skip(1)) {
            result << dbc.GetField(QStringLiteral("TEXT"));
        }
        dbc.OpenDrawingDb(QString());
        return result;
    }

    int conta(const char* table) {
        return job->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

TEST_F(NumbersTest, ClearingTheLastAnalysisRemovesItsRowsAndNumbers) {
    for (const bool ritorno : {true, false}) {
        SCOPED_TRACE(ritorno ? "with the return numbers layer" : "without it");
        // A new job for each round keeps the counts free of rows left by the round before.
        nuovoLavoro();
        scriviNumeri(ritorno);
        CancellaAnalisiPrecedente(dbc, ctx.NomeDBGraficoMAIN, *job);
        EXPECT_EQ(testi(), QStringList({"nota", "", ""})); // the free text, the line, the pipe
        EXPECT_EQ(conta("DatiTubiCalcolo"), 0);
        EXPECT_EQ(conta("StampaDPBilanciamento"), 0);
        EXPECT_EQ(conta("DatiAnalisiReti"), 1); // the saved analyses are not this step's
        // The visited marks are left to the next walk, which writes them whole.
        EXPECT_EQ(job->scalar(QStringLiteral("SELECT SUM(Passato) FROM DatiTubi")).toInt(), 1);
        EXPECT_FALSE(dbc.isOpen());
    }
}

TEST_F(NumbersTest, ThrowingTheAnalysesAwayLeavesThePlansNumbers) {
    scriviNumeri(true);
    const QStringList before = testi();
    AzzeraAnalisiReti(*job);
    EXPECT_EQ(conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(conta("DatiAnalisiReti"), 0);
    EXPECT_EQ(conta("StampaDPBilanciamento"), 0);
    EXPECT_EQ(testi(), before);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT SUM(Passato) FROM DatiTubi")).toInt(), 1);

    RadiciRete radici;
    NuoveRadici(radici);
    // A segment is put in a root so that the second call has something to discard; it must leave
    // empty roots, not null ones.
    radici[1]->Add();
    NuoveRadici(radici);
    for (const auto& radice : radici) {
        ASSERT_TRUE(radice);
        EXPECT_EQ(radice->Count(), 0);
    }
}

// The bends of a segment are recounted from the pipes' rows, in the first root that holds its key.
TEST_F(PipeTest, TheBendsAreRecountedInTheFirstRootHoldingTheSegment) {
    tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}}, true, 0, QStringLiteral("p1")); // one right angle
    RadiciRete radici;
    NuoveRadici(radici);
    TrattoRete* tratti[3];
    for (int r = 0; r < 3; ++r) {
        tratti[r] = &radici[static_cast<std::size_t>(r)]->Add();
        // Roots 1 and 2 share key 7 and root 0 has another. All three list p1 and start at 9, so a
        // recount in the wrong root would show as 1.5, the value of one right angle.
        tratti[r]->ID_Tratto = r == 0 ? 6 : 7;
        tratti[r]->Curve = 9;
        tratti[r]->AddIDGrafico(QStringLiteral("p1"));
    }
    EXPECT_TRUE(AggiornaAngoliReti(*job, radici, 7));
    EXPECT_EQ(tratti[0]->Curve, 9);
    EXPECT_EQ(tratti[1]->Curve, 1.5);
    EXPECT_EQ(tratti[2]->Curve, 9); // the search stopped at root 1

    // No root holds key 8, so the result is false and nothing is recounted.
    EXPECT_FALSE(AggiornaAngoliReti(*job, radici, 8));
    EXPECT_EQ(tratti[0]->Curve, 9);
}

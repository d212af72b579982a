/*
 * Checks how a click on the plan is joined to a pipe or to a block's connection point.
 * AgganciaTubo takes the click in x and y, moves it onto the pipe it hits and, when asked to
 * split, replaces that pipe by two in both the drawing database and the DatiTubi table.
 * TrovaPuntoAttacco does the lookup for inserted blocks. The fixtures build on PipeTest, whose
 * helpers draw pipes and read back the drawing and the rows, so the tests can hold the two stores
 * to the same result, also after a failure.
 */
#include "drawing/PipeConnection.h"
#include "support/Errors.h"
#include "support/PipeFixture.h"

#include <cmath>

using namespace PipeConnection;

namespace {

// The plan of the snapping cases, u = 1: pipe A with an inner vertex, a short pipe B, a diagonal C and
// a vertical D, all supply pipes.
class SnapTest : public PipeTest {
protected:
    void SetUp() override {
        PipeTest::SetUp();
        a = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
        // Only 0.4 long, so a click at its middle is about 0.2 from both ends and shows which end
        // is tried first.
        b = tubo("ANDATA", {{20, 0}, {20.4, 0}});
        c = tubo("ANDATA", {{30, 0}, {40, 10}});
        d = tubo("ANDATA", {{50, 0}, {50, 10}});
    }

    // x and y go in as the click and come back as the snapped point, or unchanged when nothing is
    // hit. By default nothing is split, so the cases can share the drawing made in SetUp.
    AggancioTubo aggancia(double& x, double& y, bool perpendicolare = true, bool spezza = false,
                          const char* layer = "ANDATA", double u = 1) {
        return AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, u, QLatin1String(layer), jobPath, x, y,
                            perpendicolare, spezza);
    }

    QString a, b, c, d;
};

} // namespace

TEST_F(SnapTest, SnapsToTheStartThenTheEndThenTheFootOfTheFirstLineOnTheLayer) {
    // The first line hit decides. At (10.1, 0.1) the first line's end and the second line's start
    // are the same point, so the result is the end of the earlier line. At (40.2, 10.25) the click
    // is only about 0.04 from the diagonal's extension, but its foot lies past the end and the end
    // itself is 0.32 away, so there is no hit.
    struct Caso {
        const char* what;
        QPointF click;
        bool perpendicolare;
        const char* layer;
        // 2 stands for a line's start, 1 for its end, 3 for the foot of a perpendicular on it and
        // -1 for no hit.
        int esito;
        QPointF punto; // where the point ends up
        char pipe;     // the pipe hit: 'a' to 'd', or 0
        // The line that was hit, with its ends in stored order, or all zeros on a miss.
        SegmentoTubo linea;
    } casi[] = {
        {"short segment: both ends in reach, the start wins",
         {20.2, 0.05},
         true,
         "ANDATA",
         2,
         {20, 0},
         'b',
         {20, 0, 20.4, 0}},
        {"the pipe's own end", {20, 10.1}, true, "ANDATA", 1, {20, 10}, 'a', {10, 10, 20, 10}},
        {"an inner vertex: the earlier line's end",
         {10.1, 0.1},
         true,
         "ANDATA",
         1,
         {10, 0},
         'a',
         {0, 0, 10, 0}},
        {"a foot in the middle", {5, 0.2}, true, "ANDATA", 3, {5, 0}, 'a', {0, 0, 10, 0}},
        {"a foot past the end of a diagonal", {40.2, 10.25}, true, "ANDATA", -1, {40.2, 10.25}, 0, {}},
        {"across a vertical line: only the reach counts",
         {50.25, 5},
         true,
         "ANDATA",
         3,
         {50, 5},
         'd',
         {50, 0, 50, 10}},
        {"beyond the reach of a vertical line", {50.35, 5}, true, "ANDATA", -1, {50.35, 5}, 0, {}},
        {"perpendicular not allowed", {5, 0.2}, false, "ANDATA", -1, {5, 0.2}, 0, {}},
        {"lines of another layer", {5, 0.2}, true, "RITORNO", -1, {5, 0.2}, 0, {}},
        {"no such layer", {5, 0.2}, true, "ABBINATI", -1, {5, 0.2}, 0, {}},
    };
    const auto pipe = [this](char which) {
        switch (which) {
        case 'a':
            return a;
        case 'b':
            return b;
        case 'c':
            return c;
        case 'd':
            return d;
        default:
            return QString();
        }
    };
    for (const Caso& caso : casi) {
        double x = caso.click.x(), y = caso.click.y();
        const AggancioTubo r = aggancia(x, y, caso.perpendicolare, false, caso.layer);
        EXPECT_EQ(r.esito, caso.esito) << caso.what;
        EXPECT_NEAR(x, caso.punto.x(), 1e-9) << caso.what;
        EXPECT_NEAR(y, caso.punto.y(), 1e-9) << caso.what;
        EXPECT_EQ(r.idTubo, pipe(caso.pipe)) << caso.what;
        EXPECT_EQ(r.linea.VX1, caso.linea.VX1) << caso.what;
        EXPECT_EQ(r.linea.VY1, caso.linea.VY1) << caso.what;
        EXPECT_EQ(r.linea.VX2, caso.linea.VX2) << caso.what;
        EXPECT_EQ(r.linea.VY2, caso.linea.VY2) << caso.what;
        EXPECT_TRUE(r.idNuovo.isEmpty()) << caso.what;
    }
}

TEST_F(PipeTest, FieldsThatAreEmptyOrNotNumbersReadAsZero) {
    const QString id = tubo("RITORNO", {{3, 3}, {70, 3}});
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.Seek(QStringLiteral("E") + id);
    // The stored line was (3, 3) to (70, 3). With three of its fields spoilt it has to read as (0,
    // 0) to (70, 0), since only VX2 still holds a number.
    dbc.SetField(QStringLiteral("VX1"), QStringLiteral("abc"));
    dbc.SetField(QStringLiteral("VY1"), QString());
    dbc.SetField(QStringLiteral("VY2"), QStringLiteral("x"));
    dbc.OpenDrawingDb(QString());

    double x = 0.1, y = 0.1;
    EXPECT_EQ(
        AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("RITORNO"), jobPath, x, y, true, false)
            .esito,
        2);
    EXPECT_EQ(QPointF(x, y), QPointF(0, 0));
    // The foot falls on (35, 0) only if both ends are read at height 0; with VY2 still at 3 the
    // line would pass 1.5 above the axis here, out of reach.
    x = 35, y = 0.1;
    EXPECT_EQ(
        AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("RITORNO"), jobPath, x, y, true, false)
            .esito,
        3);
    EXPECT_EQ(QPointF(x, y), QPointF(35, 0));
}

// A pipe from the boiler room to a free point, stored as pipe 2 between pipes 1 and 3.
class SplitTest : public PipeTest {
protected:
    void SetUp() override {
        PipeTest::SetUp();
        piano();
    }

    // The order of these calls sets the pipe numbers: a becomes pipe 2 of 3, so a split has to
    // number its pieces 4 and 5.
    void piano() {
        tubo("RITORNO", {{0, 50}, {10, 50}});
        a = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
        tubo("RITORNO", {{0, 60}, {10, 60}});
    }

    AggancioTubo spezza(double x, double y, const char* layer = "ANDATA") {
        return AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QLatin1String(layer), jobPath, x, y, true, true);
    }

    // The piece that is not `primo` among the pipes the drawing now holds on the split pipe's layer.
    QString altroPezzo(const QString& primo) {
        for (const QString& id : idLinee()) {
            // Pipes 1 and 3 of the plan keep their numbers, so a number above 3 marks a piece of
            // the split. The test for empty rows comes first, because front() on an empty vector
            // is undefined.
            if (id != primo && !righe(id).empty() && righe(id).front().ordineTubo > 3) {
                return id;
            }
        }
        return {};
    }

    QString a;
};

TEST_F(SplitTest, ASplitWritesTwoPiecesJoinedBySplitNodes) {
    struct Caso {
        const char* what;
        QPointF click;
        int esito;
        SegmentoTubo linea;
        QStringList primo, secondo; // the pieces' lines
    } casi[] = {
        {"at an inner vertex", {10.1, 0.1}, 1, {0, 0, 10, 0}, {"0 0 10 0"}, {"10 0 10 10", "10 10 20 10"}},
        {"at a foot on the first line: the lines as before the shortening",
         {5, 0.2},
         3,
         {0, 0, 10, 0},
         {"0 0 5 0"},
         {"5 0 10 0", "10 0 10 10", "10 10 20 10"}},
        {"at a foot on an inner line: the remainder moves back in place",
         {10.2, 5},
         3,
         {10, 0, 10, 10},
         {"0 0 10 0", "10 0 10 5"},
         {"10 5 10 10", "10 10 20 10"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        // Each case needs a new job and plan, since a split replaces pipe a and uses up the
        // numbers 4 and 5 that are expected below.
        nuovoLavoro();
        piano();
        const AggancioTubo r = spezza(c.click.x(), c.click.y());
        ASSERT_EQ(r.esito, c.esito);
        EXPECT_EQ(r.idTubo, a);
        EXPECT_EQ(r.linea.VX1, c.linea.VX1);
        EXPECT_EQ(r.linea.VY2, c.linea.VY2);
        EXPECT_TRUE(linee(a).isEmpty());
        EXPECT_TRUE(righe(a).empty());

        // The point's piece is the one that ends there.
        const QString primo = r.idNuovo;
        const QString secondo = altroPezzo(primo);
        ASSERT_FALSE(primo.isEmpty());
        ASSERT_FALSE(secondo.isEmpty());
        EXPECT_EQ(linee(primo), c.primo);
        EXPECT_EQ(linee(secondo), c.secondo);

        const auto rp = righe(primo), rs = righe(secondo);
        ASSERT_EQ(rp.size(), static_cast<std::size_t>(c.primo.size()));
        ASSERT_EQ(rs.size(), static_cast<std::size_t>(c.secondo.size()));
        // Every row of a piece repeats the pipe number and both end nodes, while the segment
        // number counts its lines from 1. The start node C1 is the old pipe's, and the end node is
        // now the other piece, with node type 0.
        for (std::size_t i = 0; i < rp.size(); ++i) {
            EXPECT_EQ(rp[i].ordineTubo, 4);
            EXPECT_EQ(rp[i].ordineSegmento, static_cast<int>(i + 1));
            EXPECT_EQ(rp[i].tipologia, 2);
            EXPECT_EQ(rp[i].idNodoI, QStringLiteral("C1"));
            EXPECT_EQ(rp[i].dbNodoI, QStringLiteral("DBCMain"));
            EXPECT_EQ(rp[i].tipoNodoI, 4);
            EXPECT_EQ(rp[i].idNodoF, secondo);
            EXPECT_EQ(rp[i].dbNodoF, QStringLiteral("DBCMain"));
            EXPECT_EQ(rp[i].tipoNodoF, 0);
        }
        // The second piece mirrors this: it starts at the first piece and keeps the old pipe's
        // free end, stored as node -1, database * and type 1.
        for (std::size_t i = 0; i < rs.size(); ++i) {
            EXPECT_EQ(rs[i].ordineTubo, 5);
            EXPECT_EQ(rs[i].ordineSegmento, static_cast<int>(i + 1));
            EXPECT_EQ(rs[i].tipologia, 2);
            EXPECT_EQ(rs[i].idNodoI, primo);
            EXPECT_EQ(rs[i].dbNodoI, QStringLiteral("DBCMain"));
            EXPECT_EQ(rs[i].tipoNodoI, 0);
            EXPECT_EQ(rs[i].idNodoF, QStringLiteral("-1"));
            EXPECT_EQ(rs[i].dbNodoF, QStringLiteral("*"));
            EXPECT_EQ(rs[i].tipoNodoF, 1);
        }
        // The length follows the shortened line: at the foot (5, 0) it is 5, not the 10 of the
        // line before the split.
        EXPECT_DOUBLE_EQ(rp.back().lunghezza,
                         PlaneGeometry::Distanza(rp.back().vx1, rp.back().vy1, rp.back().vx2, rp.back().vy2));
    }
}

TEST_F(SplitTest, ThePipesOwnStartAndEndSnapButNeverSplit) {
    const QStringList before = disegno(), rows = tabella();
    // The clicks lie 0.1 from the pipe's first and last point. Both snap, but a cut there would
    // leave one piece without any line, so neither store may change.
    for (const QPointF click : {QPointF(0.1, 0), QPointF(20, 10.1)}) {
        const AggancioTubo r = spezza(click.x(), click.y());
        EXPECT_NE(r.esito, -1);
        EXPECT_EQ(r.idTubo, a);
        EXPECT_TRUE(r.idNuovo.isEmpty());
    }
    EXPECT_EQ(disegno(), before);
    EXPECT_EQ(tabella(), rows);
}

TEST_F(PipeTest, TheOnlyPipeSplitIntoPipesOneAndTwo) {
    const QString a = tubo("ANDATA", {{0, 0}, {10, 0}}, true, 7);
    double x = 4, y = 0.1;
    const AggancioTubo r =
        AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("ANDATA"), jobPath, x, y, true, true);
    ASSERT_FALSE(r.idNuovo.isEmpty());
    // The pipe being split does not count towards the highest number in use, so the pieces of a
    // lone pipe are 1 and 2, not 2 and 3.
    EXPECT_EQ(righe(r.idNuovo).front().ordineTubo, 1);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT MAX(OrdineTubo) FROM DatiTubi")).toInt(), 2);
    EXPECT_TRUE(righe(a).empty());
}

// Odd pipes: one that passes the point twice splits at the first pass; one whose lines do not join
// splits in stored order; an id with an apostrophe; a pipe the job has no rows for is left whole.
TEST_F(PipeTest, OddPipesSplitAtTheFirstPassOrNotAtAll) {
    // The point (10, 0) is the end of the first line and again of the fourth. Cutting at the first
    // pass gives pieces of one and four lines.
    const QString twice = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {10, 0}, {20, 0}});
    double x = 10.1, y = 0.1;
    AggancioTubo r =
        AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("ANDATA"), jobPath, x, y, true, true);
    ASSERT_EQ(r.idTubo, twice);
    EXPECT_EQ(linee(r.idNuovo), QStringList{"0 0 10 0"});
    EXPECT_EQ(righe(r.idNuovo).size(), 1u);
    EXPECT_EQ(righe(r.idNuovo).front().idNodoF, righe(righe(r.idNuovo).front().idNodoF).front().id);
    EXPECT_EQ(righe(righe(r.idNuovo).front().idNodoF).size(), 4u);

    QString gapped = tubo("RITORNO", {{0, 100}, {10, 100}});
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("RITORNO"));
    // This second line is added to the drawing only and starts 10 units past the first one. It
    // makes (10, 100) an inner end, where a split is allowed, though the lines do not meet there.
    dbc.AddLine(gapped, 20, 100, 30, 100);
    dbc.OpenDrawingDb(QString());
    x = 10, y = 100.1;
    r = AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("RITORNO"), jobPath, x, y, true, true);
    EXPECT_EQ(r.esito, 1);
    EXPECT_EQ(linee(r.idNuovo), QStringList{"0 100 10 100"});

    // An apostrophe would end a quoted SQL text early if the id were pasted into a statement, so
    // the rows being gone afterwards shows that the id was matched whole.
    const QString quoted = tubo("ANDATARITORNO", {{0, 200}, {10, 200}}, true, 0, QStringLiteral("d'x"));
    ASSERT_EQ(quoted, QStringLiteral("d'x"));
    x = 5, y = 200.1;
    r = AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("ANDATARITORNO"), jobPath, x, y, true,
                     true);
    EXPECT_EQ(r.idTubo, quoted);
    EXPECT_FALSE(r.idNuovo.isEmpty());
    EXPECT_TRUE(righe(quoted).empty());
    EXPECT_TRUE(linee(quoted).isEmpty());

    // The last argument leaves out the table rows, so the pipe is drawn only. It can still be
    // snapped to, but with no rows to divide the split is not carried out and idNuovo stays empty.
    tubo("ANDATA", {{0, 300}, {10, 300}}, false);
    const QStringList before = disegno(), rows = tabella();
    x = 5, y = 300.1;
    r = AgganciaTubo(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("ANDATA"), jobPath, x, y, true, true);
    EXPECT_EQ(r.esito, 3);
    EXPECT_EQ(QPointF(x, y), QPointF(5, 300));
    EXPECT_TRUE(r.idNuovo.isEmpty());
    EXPECT_EQ(disegno(), before);
    EXPECT_EQ(tabella(), rows);
}

// A failure half way leaves the drawing and the rows as they were, field by field.
TEST_F(SplitTest, AFailedSplitLeavesThePipeWhole) {
    struct Caso {
        const char* what;
        // The triggers make SQLite refuse a chosen step. Refusing only rows with segment number 2
        // lets a row with number 1 in first, so the failure comes after some changes have been
        // made, and these have to be undone.
        const char* trigger;
        QPointF click;
    } casi[] = {
        {"a piece's row refused, at a foot",
         "CREATE TRIGGER t BEFORE INSERT ON DatiTubi WHEN NEW.OrdineSegmento = 2 BEGIN SELECT RAISE(ABORT, "
         "'no'); END",
         {5, 0.2}},
        {"a piece's row refused, at a vertex",
         "CREATE TRIGGER t BEFORE INSERT ON DatiTubi WHEN NEW.OrdineSegmento = 2 BEGIN SELECT RAISE(ABORT, "
         "'no'); END",
         {10.1, 0.1}},
        {"the old rows not deleted, at a foot",
         "CREATE TRIGGER t BEFORE DELETE ON DatiTubi BEGIN SELECT RAISE(ABORT, 'no'); END",
         {5, 0.2}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        nuovoLavoro();
        piano();
        job->exec(QLatin1String(c.trigger));
        const QStringList before = disegno(), rows = tabella();
        // The error has to reach the caller, and the store has to be closed although the call
        // ended early.
        EXPECT_NE(errorNumber([&] { spezza(c.click.x(), c.click.y()); }), 0);
        EXPECT_EQ(disegno(), before);
        EXPECT_EQ(tabella(), rows);
        EXPECT_FALSE(dbc.isOpen());
    }
}

// Attachments of units on DBCTermo: the block ATTACCO's point is (0.1, 0.2), inserted at scale 1.
class AttachmentTest : public PipeTest {
protected:
    void SetUp() override {
        PipeTest::SetUp();
        dbc.CreateDrawingDb(ctx.NomeDBGraficoTERMO);
        dbc.DefineLayer(QStringLiteral("Z1"), 7, 0);
        // The order matters: ALTRO, which has a point, directly follows SIMBOLO, which has none,
        // so a search that ran past the end of SIMBOLO would pick up ALTRO's point.
        block("SIMBOLO", false); // no point: its inserts connect at their insertion point
        block("ALTRO", true);
        block("ATTACCO", true);
        // block() leaves layer 0 current, so the layer is set again before the inserts.
        dbc.SetCurrentLayer(QStringLiteral("Z1"));
        // With scale 1 and no rotation the connection points are the insertion points moved by
        // (0.1, 0.2): (10.1, 10.2) for a1 and a2, (30.1, 10.2) for a3 and (50.1, 10.2) for a4.
        insert("a1", "ATTACCO", 10, 10, "R");
        insert("a2", "ATTACCO", 10, 10, "A"); // at the same point, later in key order
        insert("a3", "ATTACCO", 30, 10, "USPA");
        insert("a4", "ATTACCO", 50, 10, "AR");
        insert("s1", "SIMBOLO", 5, 5, "");
        dbc.OpenDrawingDb(QString());
    }

    void block(const char* name, bool point) {
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.BeginBlock(QLatin1String(name));
        dbc.AddLine(QString(), -0.1, -0.1, 0.1, 0.1);
        if (point) {
            dbc.AddPoint(QString(), 0.1, 0.2);
        }
        dbc.EndBlock();
    }

    void insert(const char* id, const char* blockName, double x, double y, const char* text) {
        dbc.InsertBlock(QLatin1String(id), QLatin1String(blockName), x, y, 1, 1, 0, QLatin1String(text));
    }
};

TEST_F(AttachmentTest, TheFirstAttachmentInReachDecidesByFamilyAndKind) {
    struct Caso {
        const char* blocco;
        // R, A and AR belong to one family, USPA and USPR to the other.
        const char* tipo;
        QPointF click;
        const char* id;
        // Set when the attachment in reach is of the same family but another kind, which tells
        // that case from finding nothing.
        bool flag;
        QPointF punto;
    } casi[] = {
        {"ATTACCO", "R", {10.1, 10.25}, "a1", false, {10.1, 10.2}},
        // Right family, wrong kind: the flag, and the matching a2 farther on is never looked at.
        {"ATTACCO", "A", {10.1, 10.25}, "", true, {10.1, 10.25}},
        {"ATTACCO", "AR", {10.1, 10.25}, "", true, {10.1, 10.25}},
        // Other family: nothing, no flag, and the search still ends there.
        {"ATTACCO", "USPA", {10.1, 10.25}, "", false, {10.1, 10.25}},
        // The family test is case-sensitive: "uspa" is of the unit-heater family.
        {"ATTACCO", "uspa", {10.1, 10.25}, "", true, {10.1, 10.25}},
        {"ATTACCO", "USPA", {30.1, 10.2}, "a3", false, {30.1, 10.2}},
        {"ATTACCO", "USPR", {30.1, 10.2}, "", true, {30.1, 10.2}},
        {"ATTACCO", "A", {30.1, 10.2}, "", false, {30.1, 10.2}},
        {"ATTACCO", "AR", {50.2, 10.2}, "a4", false, {50.1, 10.2}},
        {"ATTACCO", "A", {70, 70}, "", false, {70, 70}},
        // Strictly within 0.3: at 0.35 no hit.
        {"ATTACCO", "R", {10.45, 10.2}, "", false, {10.45, 10.2}},
        // A block without "POINT" connects at the insertion point; it never takes the next block's.
        {"SIMBOLO", "", {5.1, 5}, "s1", false, {5, 5}},
        {"NESSUNO", "", {5.1, 5}, "", false, {5.1, 5}},
    };
    for (const Caso& c : casi) {
        double x = c.click.x(), y = c.click.y();
        // The flag starts at the opposite of the expected value, so a call that leaves it alone
        // fails the case.
        bool flag = !c.flag;
        const QString id = TrovaPuntoAttacco(ctx, ctx.NomeDBGraficoTERMO, 1, QLatin1String(c.blocco),
                                             QLatin1String(c.tipo), x, y, flag);
        const QString what = QStringLiteral("%1 %2 at (%3, %4)")
                                 .arg(QLatin1String(c.blocco), QLatin1String(c.tipo))
                                 .arg(c.click.x())
                                 .arg(c.click.y());
        EXPECT_EQ(id, QLatin1String(c.id)) << what.toStdString();
        EXPECT_EQ(flag, c.flag) << what.toStdString();
        EXPECT_NEAR(x, c.punto.x(), 1e-9) << what.toStdString();
        EXPECT_NEAR(y, c.punto.y(), 1e-9) << what.toStdString();
    }
    EXPECT_FALSE(dbc.isOpen());
}

// At a close zoom the control's pick (20 pixels) is a few centimetres wide: a click on the connection
// circle or inside the square still takes the boiler room, a click beside it does not.
TEST_F(PipeTest, AClickOnTheBoilerRoomsCircleOrSquareTakesIt) {
    dbc.CreateDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.BeginBlock(QStringLiteral("CENTRALE"));
    dbc.AddLine(QString(), -1, -1, 1, -1);
    dbc.AddLine(QString(), 1, -1, 1, 1);
    dbc.AddLine(QString(), 1, 1, -1, 1);
    dbc.AddLine(QString(), -1, 1, -1, -1);
    dbc.AddCircle(QString(), 0, 1.1, 0.1);
    dbc.AddPoint(QString(), 0, 1.1);
    dbc.EndBlock();
    dbc.InsertBlock(QStringLiteral("c1"), QStringLiteral("CENTRALE"), 50, 50, 1, 1, 0, QString());
    dbc.setViewportSize(QSize(2000, 2000));
    dbc.Redraw();
    dbc.Zoom(0);
    dbc.OpenDrawingDb(QString());
    struct Caso {
        const char* dove;
        QPointF click;
        bool presa;
    } casi[] = {
        {"inside the circle", {50.05, 51.13}, true}, {"on the circle's far side", {49.95, 51.19}, true},
        {"inside the square", {50.3, 50.4}, true},   {"beside the square", {51.5, 50}, false},
        {"above the circle", {50, 51.6}, false},
    };
    // The connection point is (50, 51.1) and the square reaches from 49 to 51 both ways. The click
    // (50.3, 50.4) is about 0.76 from the point and counts only because it is inside the square;
    // (51.5, 50) is half a unit outside it.
    for (const Caso& c : casi) {
        double x = c.click.x(), y = c.click.y();
        bool flag = false;
        const QString id = TrovaPuntoAttacco(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("CENTRALE"),
                                             QString(), x, y, flag);
        EXPECT_EQ(id == QStringLiteral("c1"), c.presa) << c.dove;
        EXPECT_EQ(QPointF(x, y), c.presa ? QPointF(50, 51.1) : c.click) << c.dove;
    }
}

// The boiler room: the block's point (0, 1.1) at scale (2, 3), found through the control's nearest
// search around the click.
TEST_F(PipeTest, TheBoilerRoomsPointTurnsByItsQuarterTurn) {
    struct Caso {
        // The block's point (0, 1.1) becomes (0, 3.3) after scaling. A turn of 90 degrees takes it
        // to (-3.3, 0), 450 counts as 90, and 45, which is no quarter turn, leaves it unturned.
        double rotazione;
        QPointF punto; // from the insertion point (50, 50)
    } casi[] = {
        {0, {0, 3.3}}, {90, {-3.3, 0}}, {180, {0, -3.3}}, {270, {3.3, 0}}, {450, {-3.3, 0}}, {45, {0, 3.3}},
    };
    for (const Caso& c : casi) {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.BeginBlock(QStringLiteral("CENTRALE"));
        dbc.AddLine(QString(), -1, -1.1, 1, -1.1);
        dbc.AddLine(QString(), -1, 1.1, 1, 1.1);
        dbc.AddPoint(QString(), 0, 1.1);
        dbc.EndBlock();
        // A line through the boiler room, nearer the click: the search goes on past it.
        dbc.AddLine(QString(), 0, 0, 100, 100);
        dbc.InsertBlock(QStringLiteral("c1"), QStringLiteral("CENTRALE"), 50, 50, 2, 3, c.rotazione,
                        QString());
        dbc.setViewportSize(QSize(200, 200));
        dbc.Redraw();
        dbc.Zoom(0);
        dbc.OpenDrawingDb(QString());

        double x = 50.5, y = 50.5;
        bool flag = true;
        EXPECT_EQ(TrovaPuntoAttacco(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("CENTRALE"), QString(), x,
                                    y, flag),
                  QStringLiteral("c1"))
            << c.rotazione;
        EXPECT_FALSE(flag);
        EXPECT_NEAR(x, 50 + c.punto.x(), 1e-9) << c.rotazione;
        EXPECT_NEAR(y, 50 + c.punto.y(), 1e-9) << c.rotazione;

        // This click is far from both the block, which ends at x = 52, and the diagonal, so no id
        // comes back and the point stays where it was.
        x = 90, y = 10;
        EXPECT_TRUE(TrovaPuntoAttacco(ctx, ctx.NomeDBGraficoMAIN, 1, QStringLiteral("CENTRALE"), QString(), x,
                                      y, flag)
                        .isEmpty());
        EXPECT_EQ(QPointF(x, y), QPointF(90, 10));
    }
}

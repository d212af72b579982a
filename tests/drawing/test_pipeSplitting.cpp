/*
 * The tests split a drawn pipe in two and delete pipes, checking two stores that must stay in
 * step: the lines of the drawing database and the DatiTubi rows of the job database. Splitting
 * runs in stages: the pipe's segments are read and given piece numbers, a remainder appended to
 * the list is moved into place, the old pipe's data is deleted while its end nodes are kept, and
 * two new pipes are written from those nodes and the numbered segments. Each stage is tested on
 * its own, so the tests build the input that the stage before it would supply. Several of them
 * also check that no drawing database is left open.
 */
#include "drawing/PipeDeletion.h"
#include "drawing/PipeSplitting.h"
#include "support/Errors.h"
#include "support/PipeFixture.h"

using namespace PipeSplitting;

namespace {

// Gives the piece number of each segment in list order, so that a whole numbering can be compared
// with one literal such as {1, 2, 2}.
std::vector<int> pezzi(const SegmentiTubo& segmenti) {
    std::vector<int> result;
    for (const SegmentoTubo& s : segmenti) {
        result.push_back(s.Spezzone);
    }
    return result;
}

} // namespace

// Pipe (0, 0)-(10, 0)-(10, 10)-(20, 10): which pieces a split at a point would make.
TEST_F(PipeTest, TheSegmentsArePutInPiecesAtTheFirstCoincidenceInside) {
    const QString id = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    // With fine true the point is compared with the end of each segment, and the segments after
    // the match become piece 2. With fine false it is compared with the starts, and the matching
    // segment itself opens piece 2: (10, 10) starts the third segment, hence {1, 1, 2}. The reach
    // grows with u: an offset of 0.002 misses at 1, while 0.05 matches at 100.
    struct Caso {
        const char* what;
        QPointF punto;
        bool fine;
        double u;
        bool risultato;
        int spezzoni;
        std::vector<int> pezzi;
    } casi[] = {
        {"end mode, inner vertex", {10, 0}, true, 1, true, 2, {1, 2, 2}},
        {"end mode, within 0.001", {10.0009, -0.0009}, true, 1, true, 2, {1, 2, 2}},
        {"end mode, 0.002 away", {10.002, 0}, true, 1, false, 1, {1, 1, 1}},
        {"end mode, 0.05 away at 100 units a metre", {10.05, 0}, true, 100, true, 2, {1, 2, 2}},
        {"end mode, the pipe's own end", {20, 10}, true, 1, true, 1, {1, 1, 1}},
        {"start mode, inner vertex", {10, 10}, false, 1, true, 2, {1, 1, 2}},
        {"start mode, the pipe's own start", {0, 0}, false, 1, false, 1, {0, 1, 1}},
        {"start mode, the pipe's own end", {20, 10}, false, 1, false, 1, {1, 1, 1}},
    };
    for (const Caso& c : casi) {
        SegmentiTubo segmenti;
        // No case expects -1, so a call that failed to set the count would be noticed.
        int spezzoni = -1;
        EXPECT_EQ(LeggiSegmentiTubo(ctx, ctx.NomeDBGraficoMAIN, id, segmenti, c.punto.x(), c.punto.y(),
                                    c.fine, spezzoni, c.u),
                  c.risultato)
            << c.what;
        EXPECT_EQ(spezzoni, c.spezzoni) << c.what;
        EXPECT_EQ(pezzi(segmenti), c.pezzi) << c.what;
        // This must stop the test on failure, because the next checks index the list. Segment 1 is
        // the vertical one, from (10, 0) to (10, 10).
        ASSERT_EQ(segmenti.size(), 3u);
        EXPECT_EQ(segmenti[1].VX1, 10);
        EXPECT_EQ(segmenti[1].VY2, 10);
    }

    // An id with no line: false, and the list and count as they were; the database left closed.
    SegmentiTubo segmenti(2);
    int spezzoni = 9;
    // Opened beforehand so that the isOpen check below proves the call closes the database even
    // when it finds nothing.
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    EXPECT_FALSE(LeggiSegmentiTubo(ctx, ctx.NomeDBGraficoMAIN, QStringLiteral("nessuno"), segmenti, 0, 0,
                                   true, spezzoni, 1));
    EXPECT_EQ(segmenti.size(), 2u);
    EXPECT_EQ(spezzoni, 9);
    EXPECT_FALSE(dbc.isOpen());
}

// Cutting a segment leaves its first part in place and puts the rest at the end of the list, which
// breaks the order along the pipe. With pieces 1, 1, 1, 2, 2, 2 the last entry has to move in
// front of the first 2, giving 1, 2, 3, 99, 4, 5.
TEST(RinumeraSegmenti, TheRemainderMovesToTheHeadOfTheSecondPiece) {
    // Segments numbered by their VX1; the remainder (99) was appended last.
    const auto lista = [](std::vector<std::pair<int, int>> segments) {
        SegmentiTubo result;
        for (const auto& [n, piece] : segments) {
            result.push_back({static_cast<double>(n), 0, 0, 0, piece});
        }
        return result;
    };
    const auto ordine = [](const SegmentiTubo& segmenti) {
        std::vector<int> result;
        for (const SegmentoTubo& s : segmenti) {
            result.push_back(static_cast<int>(s.VX1));
        }
        return result;
    };
    struct Caso {
        const char* what;
        SegmentiTubo prima;
        std::vector<int> dopo;
    } casi[] = {
        {"five segments split in the third",
         lista({{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {99, 2}}),
         {1, 2, 3, 99, 4, 5}},
        {"split in the first", lista({{1, 1}, {2, 2}, {99, 2}}), {1, 99, 2}},
        {"split in the last: the remainder stays last", lista({{1, 1}, {2, 1}, {99, 2}}), {1, 2, 99}},
        {"one segment", lista({{1, 1}}), {1}},
        {"none", {}, {}},
    };
    for (Caso& c : casi) {
        // Copied before the call, which reorders the list in place.
        const std::vector<int> pieces = pezzi(c.prima);
        RinumeraSegmenti(c.prima);
        EXPECT_EQ(ordine(c.prima), c.dopo) << c.what;
        // Every segment keeps its piece.
        for (const SegmentoTubo& s : c.prima) {
            // The numbers start at 1, so segment n had its piece at index n - 1. The remainder's
            // 99 is no such index and is tested apart; it belongs to piece 2 in every case that
            // has one.
            EXPECT_EQ(s.Spezzone, s.VX1 == 99 ? 2 : pieces[static_cast<std::size_t>(s.VX1) - 1]) << c.what;
        }
    }
}

TEST_F(PipeTest, ThePiecesRowsFollowTheHighestPipeNumberWithRoundedEnds) {
    tubo("RITORNO", {{0, 50}, {10, 50}}, true, 3);
    // The numbers 3 and 9 leave a gap, so the expected 10 and 11 can only come from the highest
    // number and not from a count of pipes.
    tubo("RITORNO", {{0, 60}, {10, 60}}, true, 9);
    const SegmentiTubo segmenti = {
        {1.23456, 2.0, 4.0004, 2.0, 1}, {4.0004, 2.0, 4.0004, 5.5, 2}, {4.0004, 5.5, 8, 5.5, 2}};
    EstremiTubo estremi;
    estremi.IdGraficoNodoI = QStringLiteral("t1");
    estremi.DBGraficoNodoI = QStringLiteral("DBCTermo");
    estremi.TipoNodoI = 3;
    // The apostrophe would end a quoted SQL string early; the id must come back unchanged from the
    // rows.
    estremi.IdGraficoNodoF = QStringLiteral("c'1");
    estremi.DBGraficoNodoF = QStringLiteral("DBCMain");
    estremi.TipoNodoF = 4;
    estremi.Tipologia = 3;
    QStringList nuovi;
    const QString secondo = RiscriviTuboSpezzato(ctx, ctx.NomeDBGraficoMAIN, jobPath,
                                                 QStringLiteral("RITORNO"), estremi, segmenti, false, &nuovi);
    ASSERT_EQ(nuovi.size(), 2);
    EXPECT_EQ(nuovi[1], secondo);
    EXPECT_FALSE(dbc.isOpen());

    const auto primo = righe(nuovi[0]);
    ASSERT_EQ(primo.size(), 1u);
    EXPECT_EQ(primo[0].ordineTubo, 10);
    EXPECT_EQ(primo[0].ordineSegmento, 1);
    EXPECT_EQ(primo[0].tipologia, 3);
    EXPECT_DOUBLE_EQ(primo[0].vx1, 1.235);
    EXPECT_DOUBLE_EQ(primo[0].vx2, 4.0);
    // The full values give 2.76584, whereas the rounded ends 1.235 and 4.0 would give 2.765.
    EXPECT_DOUBLE_EQ(primo[0].lunghezza, 4.0004 - 1.23456); // from the values before rounding
    EXPECT_EQ(primo[0].idNodoI, QStringLiteral("t1"));
    EXPECT_EQ(primo[0].dbNodoI, QStringLiteral("DBCTermo"));
    EXPECT_EQ(primo[0].tipoNodoI, 3);
    // At the cut the pieces name each other: the first ends at the second's id with node type 0,
    // and the second starts at the first's id. The outer nodes stay those passed in estremi.
    EXPECT_EQ(primo[0].idNodoF, secondo);
    EXPECT_EQ(primo[0].tipoNodoF, 0);

    const auto dopo = righe(secondo);
    ASSERT_EQ(dopo.size(), 2u);
    EXPECT_EQ(dopo[0].ordineTubo, 11);
    EXPECT_EQ(dopo[1].ordineTubo, 11);
    EXPECT_EQ(dopo[0].ordineSegmento, 1);
    EXPECT_EQ(dopo[1].ordineSegmento, 2);
    // Read from the second row to show that a piece's nodes are repeated on its later rows too.
    EXPECT_EQ(dopo[1].idNodoI, nuovi[0]);
    EXPECT_EQ(dopo[1].dbNodoI, QStringLiteral("DBCMain"));
    EXPECT_EQ(dopo[1].idNodoF, QStringLiteral("c'1"));
    EXPECT_EQ(dopo[1].tipoNodoF, 4);

    // The lines keep the full values, on the layer given.
    EXPECT_EQ(linee(nuovi[0]), QStringList{"1.23456 2 4.0004 2"});
    EXPECT_EQ(linee(secondo).size(), 2);
}

TEST_F(PipeTest, DeletingAPipesDataGivesBackTheFirstRowsNodes) {
    const QString id = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}});
    const QString other = tubo("ANDATA", {{0, 20}, {10, 20}});
    // Makes the second row's final node differ from the first's, so the checks below can tell
    // which row was read: 7 and 'x' must not come back.
    job->exec(
        QStringLiteral("UPDATE DatiTubi SET TipoNodoF = 7, id_graficoNodoF = 'x' WHERE id_grafico = ? AND "
                       "OrdineSegmento = 2"),
        {id});
    const std::optional<EstremiTubo> estremi = CancellaDatiTubo(ctx, ctx.NomeDBGraficoMAIN, jobPath, id);
    ASSERT_TRUE(estremi.has_value());
    EXPECT_EQ(estremi->IdGraficoNodoI, QStringLiteral("C1"));
    EXPECT_EQ(estremi->DBGraficoNodoI, QStringLiteral("DBCMain"));
    EXPECT_EQ(estremi->TipoNodoI, 4);
    EXPECT_EQ(estremi->IdGraficoNodoF, QStringLiteral("-1"));
    EXPECT_EQ(estremi->DBGraficoNodoF, QStringLiteral("*"));
    EXPECT_EQ(estremi->TipoNodoF, 1);
    EXPECT_EQ(estremi->Tipologia, 2);
    EXPECT_TRUE(righe(id).empty());
    EXPECT_TRUE(linee(id).isEmpty());
    // The neighbouring pipe has one segment, so one row and one line must survive.
    EXPECT_EQ(righe(other).size(), 1u);
    EXPECT_EQ(linee(other).size(), 1);

    // Lines without rows: the lines go, nothing is given back.
    const QString bare = tubo("ANDATA", {{0, 30}, {10, 30}}, false);
    EXPECT_FALSE(CancellaDatiTubo(ctx, ctx.NomeDBGraficoMAIN, jobPath, bare).has_value());
    EXPECT_TRUE(linee(bare).isEmpty());
}

TEST_F(PipeTest, DeletingAPipeRemovesItsRowsAndLinesOrNothing) {
    const QString id = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}});
    const QString other = tubo("ANDATA", {{0, 20}, {10, 20}});
    dbc.CreateDrawingDb(ctx.NomeDBGraficoAPP);
    dbc.AddLine(QStringLiteral("z"), 0, 0, 1, 1);
    dbc.AddLine(QStringLiteral("w"), 0, 1, 1, 0);
    dbc.AddLine(QStringLiteral("a"), 0, 1, 1, 0);
    dbc.OpenDrawingDb(QString());

    // A refusal of the job database leaves the pipe whole.
    job->exec(
        QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON DatiTubi BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Both stores are captured whole, since a refused deletion must change neither the lines nor
    // the rows.
    const QStringList before = disegno(), rows = tabella();
    EXPECT_NE(errorNumber([&] { PipeDeletion::CancellaTubo(ctx, ctx.NomeDBGraficoMAIN, jobPath, id, true); }),
              0);
    EXPECT_EQ(disegno(), before);
    EXPECT_EQ(tabella(), rows);
    // Without this the deletion below would be refused as well.
    job->exec(QStringLiteral("DROP TRIGGER t"));

    // The spaces around the id show that it is trimmed before the search.
    PipeDeletion::CancellaTubo(ctx, ctx.NomeDBGraficoMAIN, jobPath, QStringLiteral(" %1 ").arg(id), true);
    EXPECT_TRUE(righe(id).empty());
    EXPECT_TRUE(linee(id).isEmpty());
    EXPECT_EQ(righe(other).size(), 1u);
    EXPECT_EQ(linee(other).size(), 1);
    EXPECT_FALSE(dbc.isOpen());
    // The crosshair of the working database went with the redraw; other scratch entities stay.
    dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
    for (const char* scratch : {"z", "w", "a"}) {
        // Entities are sought by E followed by their id. Of the three only a may remain, as z and
        // w form the crosshair.
        dbc.Seek(QStringLiteral("E") + QLatin1String(scratch));
        EXPECT_EQ(dbc.Found(), QLatin1String(scratch) == QLatin1String("a")) << scratch;
    }
    dbc.OpenDrawingDb(QString());

    // The form for many pipes leaves the marks for its caller's Pack.
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    // Records marked as deleted still count until Pack runs. The pipe has a single line, so the
    // total stays the same after the call and drops by one after Pack.
    const long records = dbc.RecordCount();
    PipeDeletion::CancellaTuboSenzaCompattare(dbc, *job, other);
    EXPECT_EQ(dbc.RecordCount(), records);
    dbc.Pack();
    EXPECT_EQ(dbc.RecordCount(), records - 1);
    dbc.OpenDrawingDb(QString());
    // The job rows, unlike the drawing's records, are gone without any further step by the caller.
    EXPECT_TRUE(righe(other).empty());
}

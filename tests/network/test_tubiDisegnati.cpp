/*
 * Checks how a pipe drawn as a polyline becomes rows of the job's pipe table, and how those rows
 * then tell whether a node is in use. Each test draws with tubo, stores through SalvaTubo, which
 * reads the lines from the drawing, and looks at the result in the job. NodoGiaCollegato is given
 * only the job, so it answers from stored pipes and not from what is merely drawn.
 */
#include "network/TubiDisegnati.h"
#include "support/PipeFixture.h"

using namespace TubiDisegnati;

namespace {

NodoTubo nodo(const char* id, const char* database, CodiceTipoNodo tipo) {
    NodoTubo n;
    n.IdGraficoNodo = QLatin1String(id);
    n.DBGraficoNodo = QLatin1String(database);
    n.TipoNodo = tipo;
    return n;
}

} // namespace

TEST_F(PipeTest, AStoredPipeHasOneRowPerLineWithTheNextNumberAndTheSameNodes) {
    // Pipes 1, 3 and 4 stored (2 was deleted): the next pipe is number 5.
    for (int n : {1, 3, 4}) {
        tubo("ANDATA", {{0, 100.0 * n}, {10, 100.0 * n}}, true, n);
    }
    // The last argument, false, draws the pipe without storing rows, so those read back below come
    // from SalvaTubo. Two x values have more than three decimals, to show the rounding: 1.23456
    // becomes 1.235 and 4.0004 becomes 4.
    const QString id =
        tubo("ANDATARITORNO", {{1.23456, 2.0}, {4.0004, 2.0}, {4.0004, 202.0}, {0, 202}}, false);
    ctx.UnitaDisegno = 100;
    const NodoTubo centrale = nodo("c1", "DBCMain", CodiceTipoNodo::Centrale);
    const NodoTubo libero = nodo("-1", "*", CodiceTipoNodo::PuntoLibero);
    // The blanks around the id must not stop the lookup. The result is the number of rows written,
    // one for each of the three lines.
    EXPECT_EQ(
        SalvaTubo(dbc, ctx.NomeDBGraficoMAIN, *job, QStringLiteral(" %1 ").arg(id), 1, centrale, libero), 3);
    // The drawing database stays open for the caller's next step.
    EXPECT_TRUE(dbc.isOpen());
    dbc.OpenDrawingDb(QString());

    const auto rows = righe(id);
    ASSERT_EQ(rows.size(), 3u);
    const double x[3][4] = {{1.235, 2, 4, 2}, {4, 2, 4, 202}, {4, 202, 0, 202}};
    // Lengths are in drawing units, even at 100 units per metre. The first is 4 - 1.235 = 2.765;
    // the ends as drawn would give 2.76584.
    const double lunghezza[3] = {2.765, 200, 4};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // One past the highest number, 4. Counting the three stored pipes would give 4 again, a
        // duplicate.
        EXPECT_EQ(rows[i].ordineTubo, 5);
        EXPECT_EQ(rows[i].ordineSegmento, static_cast<int>(i + 1));
        EXPECT_EQ(rows[i].tipologia, 1);
        EXPECT_DOUBLE_EQ(rows[i].vx1, x[i][0]);
        EXPECT_DOUBLE_EQ(rows[i].vy1, x[i][1]);
        EXPECT_DOUBLE_EQ(rows[i].vx2, x[i][2]);
        EXPECT_DOUBLE_EQ(rows[i].vy2, x[i][3]);
        EXPECT_NEAR(rows[i].lunghezza, lunghezza[i], 1e-12); // from the rounded ends
        EXPECT_EQ(rows[i].idNodoI, QStringLiteral("c1"));
        EXPECT_EQ(rows[i].dbNodoI, QStringLiteral("DBCMain"));
        EXPECT_EQ(rows[i].tipoNodoI, 4);
        EXPECT_EQ(rows[i].idNodoF, QStringLiteral("-1"));
        EXPECT_EQ(rows[i].dbNodoF, QStringLiteral("*"));
        EXPECT_EQ(rows[i].tipoNodoF, 1);
    }
}

TEST_F(PipeTest, TheFirstPipeIsNumberOneAndAPipeWithoutLinesWritesNothing) {
    const QString id = tubo("ANDATARITORNO", {{0, 0}, {10, 0}}, false);
    const NodoTubo libero = nodo("-1", "*", CodiceTipoNodo::PuntoLibero);
    // No drawn pipe has this id. The call must not use up a number either, as the next pipe still
    // gets 1.
    EXPECT_EQ(SalvaTubo(dbc, ctx.NomeDBGraficoMAIN, *job, QStringLiteral("nessuno"), 2, libero, libero), 0);
    EXPECT_TRUE(tabella().isEmpty());
    EXPECT_EQ(SalvaTubo(dbc, ctx.NomeDBGraficoMAIN, *job, id, 2, libero, libero), 1);
    EXPECT_EQ(righe(id).front().ordineTubo, 1);
}

TEST_F(PipeTest, ANodeIsConnectedWhenAPipeStartsOrEndsOnItInThatDatabase) {
    const QString id = tubo("ANDATARITORNO", {{0, 0}, {10, 0}, {10, 10}}, false);
    // The apostrophe in the id shows that it reaches the SQL as a value, where it cannot end a
    // quoted text.
    SalvaTubo(dbc, ctx.NomeDBGraficoMAIN, *job, id, 3,
              nodo("a'1", "DBCTermo", CodiceTipoNodo::AttaccoVentilaro),
              nodo("c1", "DBCMain", CodiceTipoNodo::Centrale));
    dbc.OpenDrawingDb(QString());
    // Id and database must match together: swapping the two databases finds nothing, while blanks
    // around the id are ignored.
    struct Caso {
        const char* id;
        const char* database;
        bool collegato;
    } casi[] = {
        {"a'1", "DBCTermo", true}, {" a'1 ", "DBCTermo", true}, {"c1", "DBCMain", true},
        {"a'1", "DBCMain", false}, {"c1", "DBCTermo", false},   {"x", "DBCTermo", false},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(NodoGiaCollegato(*job, QLatin1String(c.id), QLatin1String(c.database)), c.collegato)
            << c.id << " " << c.database;
    }
}

/*
 * Times the erase, layout and saving of one group of units against a job filled with other pipes
 * and units, when VENTILARI_BENCH_DRAWING is defined. The fixture fills the job's tables and two
 * drawing databases, one for pipes and one for units, through a single drawing control; whichever
 * database and layer were set last receive the next shapes, so each batch sets both first. Each
 * iteration erases the group with its pipes, so new pipes are put on the redrawn units, untimed,
 * before the next one.
 */
#ifdef VENTILARI_BENCH_DRAWING
#include "BenchApplication.h"
#include "core/Database.h"
#include "core/modLingua.h"
#include "drawing/ApparecchiDisegnati.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "support/PlanFixture.h"

#include <benchmark/benchmark.h>

// Drawing a group again in a large job: the erase of its 40 units with the pipes on them, the layout
// and the new rows, in a job of 2,000 drawn units and 20,000 pipe rows. Budget: 200 ms, the plan's
// redraw aside.
namespace {

// 50 groups of 40 give the 2,000 units; only the first group is redrawn, the other 49 are load.
constexpr int Gruppi = 50;
constexpr int UnitaPerGruppo = 40;
constexpr int Tubi = 20000;

// The plan of a new job (PlanFixture) with one zone, its 20,000 pipes and the units of every group.
struct Lavoro : ConApplicazione, PlanFixture {
    PlanContext& ctx = piano.contesto();
    std::shared_ptr<Database> job = piano.database();
    QString zona;
    qint64 gruppo = 0;
    // Runs on across the iterations, so a pipe id is not used twice: Q0 to Q79 the first time, Q80
    // to Q159 the next.
    int prossimoTubo = 0;

    Lavoro() : PlanFixture(PlanFixture::Lavoro::Schema) {
        ctx.OffsetLingua = 0;

        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        // The id the control gave the polygon is kept: it names the first group's layer and is the
        // zone passed to the erase and the redraw.
        zona = dbc.CurrentId().trimmed();
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 60.0}, {80.0, 60.0}, {80.0, 0.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        Transaction t(*job);
        // Pipe P7 runs from x = 7 to 8 and ends at node X7. The units made below have attachments
        // named R and S, so these rows belong to none of them and only add to what the erase has
        // to search.
        for (int i = 0; i < Tubi; ++i) {
            const QString id = QStringLiteral("P%1").arg(i);
            dbc.AddLine(id, i, 0, i + 1, 0);
            job->exec(
                QStringLiteral("INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                               "id_graficoNodoF, DBGraficoNodoF) VALUES (?, ?, 'DBCMain', ?, 'DBCTermo')"),
                {id, QStringLiteral("M%1").arg(i), QStringLiteral("X%1").arg(i)});
        }

        // Every zone's units in the unit-heater drawing, the first zone's on its own layer.
        dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
        for (int g = 0; g < Gruppi; ++g) {
            const QString layer = g == 0 ? zona : QStringLiteral("Z%1").arg(g);
            dbc.DefineLayer(layer, 7, 0);
            dbc.SetCurrentLayer(layer);
            const qint64 id =
                job->insert(QStringLiteral("INSERT INTO DatiVentilari (id_grafico) VALUES (?)"), {layer});
            if (g == 0) {
                gruppo = id;
            }
            for (int k = 0; k < UnitaPerGruppo; ++k) {
                // Four circles a unit, 8,000 in all, on the layer of the unit's group.
                for (int e = 0; e < 4; ++e) {
                    dbc.AddCircle(QString(), k, e, 0.1);
                }
                job->exec(
                    QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                                   "id_graficoAttacco2) VALUES (?, ?, ?)"),
                    {id, QStringLiteral("R%1_%2").arg(g).arg(k), QStringLiteral("S%1_%2").arg(g).arg(k)});
            }
        }
        // Committed before collegaTubi, which reads the units back from the job and opens a
        // transaction of its own.
        t.commit();
        dbc.OpenDrawingDb(QString());
        collegaTubi();
    }

    // Two pipes on each unit of the group (one on each attachment): rows and lines.
    void collegaTubi() {
        // The attachments are read from the job each time, because a redraw saves new ones: the
        // pipes have to end on the units as they now stand. 40 units with two attachments make 80
        // pipes.
        const auto unita = ApparecchiDisegnati::UnitaDelGruppo(*job, gruppo);
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        Transaction t(*job);
        for (const auto& u : unita) {
            for (const QString& attacco : {u.attacco1, u.attacco2}) {
                const QString id = QStringLiteral("Q%1").arg(prossimoTubo++);
                dbc.AddLine(id, 0, 0, 1, 1);
                job->exec(QStringLiteral(
                              "INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                              "id_graficoNodoF, DBGraficoNodoF) VALUES (?, 'N', 'DBCMain', ?, 'DBCTermo')"),
                          {id, attacco});
            }
        }
        t.commit();
        dbc.OpenDrawingDb(QString());
    }
};

void BM_RidisegnaGruppo40(benchmark::State& state) {
    application();
    Lavoro lavoro;
    const QString parete = modLingua::TestoInLingua(104, 0);
    for (auto _ : state) {
        ApparecchiDisegnati::CancellaApparecchiDisegnati(lavoro.ctx, *lavoro.job, lavoro.gruppo, lavoro.zona);
        // Carries the new units from the layout to the save; a fresh one each time, so nothing of
        // the previous redraw is saved again.
        ApparecchiDisegnati::UnitaNuove nuove;
        const bool ok = Apparecchi::DisegnaApparecchiNellaZona(
            lavoro.ctx, lavoro.ctx.NomeDBGraficoMAIN, lavoro.ctx.NomeDBGraficoTERMO, parete, lavoro.zona, 1,
            2, UnitaPerGruppo, QStringLiteral("TQ 45"), nuove.attacco1, nuove.attacco2, nuove.apparecchio,
            nuove.testo, 0, nuove.numero, nuove.etichetta, 1, 100, QStringLiteral("Tarvo"));
        if (!ok) {
            state.SkipWithError("nothing drawn");
            break;
        }
        ApparecchiDisegnati::SalvaApparecchiDisegnati(*lavoro.job, lavoro.gruppo, 1, lavoro.zona,
                                                      QStringLiteral("VENTILAROP"), nuove);
        state.PauseTiming();
        // Without new pipes, the erases after the first would find units with none on them and
        // time less work.
        lavoro.collegaTubi();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RidisegnaGruppo40)->Unit(benchmark::kMillisecond);

} // namespace
#endif

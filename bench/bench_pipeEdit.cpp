// Editing drawn pipes on a large plan, each run as the plan's click runs it: inside one step of the user
// (PlanStep: one job transaction, the drawings written at its commit), which the benchmark puts back
// after each iteration outside the timing.
// - The multiple connection: the window's scan of 2,000 units on a plan of 20,000 pipe lines (budget
//   20 ms), and 50, 200 and 800 connections along one main, each a branch stored and the main split
//   (budget at 200: 1 s CPU, 100 MB; linear growth).
// - The pipe deletion on 10,000 pipes (25,000 lines and rows): a window taking 1,000 pipes (budget
//   200 ms), and the deletion of one kind (budget 100 ms).
#include "BenchApplication.h"
#include "RispostaFissa.h"
#include "core/Database.h"
#include "core/modGenerale.h"
#include "drawing/PlanStep.h"
#include "network/CancellazioneTubi.h"
#include "network/CollegamentoMultiplo.h"
#include "support/PlanFixture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// The plan of a new job (PlanFixture: the pipe layers in the main drawing database, the unit blocks in
// the unit-heater one; the job database kept open, as the project window keeps it), at 100 drawing
// units a metre.
struct Plan : ConApplicazione, PlanFixture {
    std::shared_ptr<Database> job = piano.database();
    PlanContext& ctx = piano.contesto();

    Plan() : PlanFixture(Lavoro::Schema) { ctx.UnitaDisegno = 100; }

    // Draws a pipe of `lines` lines on the open main database from (x, y), 300 cm along x then 300 cm
    // along y and so on, and stores its rows with `ordine`; gives its id.
    QString pipe(const char* layer, int tipologia, int ordine, double x, double y, int lines) {
        dbc.SetCurrentLayer(QLatin1String(layer));
        QString id;
        for (int s = 0; s < lines; ++s) {
            const double x1 = x + 300 * ((s + 1) / 2), y1 = y + 300 * (s / 2);
            const double x2 = x + 300 * ((s + 2) / 2), y2 = y + 300 * ((s + 1) / 2);
            dbc.AddLine(id, x1, y1, x2, y2);
            id = dbc.CurrentId().trimmed();
            job->exec(
                QStringLiteral("INSERT INTO DatiTubi (id_grafico, Tipologia, OrdineTubo, OrdineSegmento, "
                               "VX1, VY1, VX2, VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, "
                               "TipoNodoI, id_graficoNodoF, DBGraficoNodoF, TipoNodoF) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 300, 'C1', 'DBCMain', 4, '-1', '*', 1)"),
                {id, tipologia, ordine, s + 1, x1, y1, x2, y2});
        }
        return id;
    }

    // The step the click holds, begun and put back outside the timing.
    std::optional<PlanStep> step;
    void begin(benchmark::State& state) {
        state.PauseTiming();
        step.emplace(job, QStringList{ctx.NomeDBGraficoMAIN, ctx.NomeDBGraficoTERMO});
        state.ResumeTiming();
    }
    void undo(benchmark::State& state) {
        state.PauseTiming();
        step.reset();
        state.ResumeTiming();
    }
};

// The connection plan: 10,000 two-line supply pipes (20,000 lines) in a grid, and `mains` mains of one
// line, each with `heaters` wall heaters beside it, 100 cm apart, whose supply attachments face it.
struct ConnectionPlan : Plan {
    const int heatersPerMain;
    QStringList mains;

    ConnectionPlan(int mainCount, int heaters) : heatersPerMain(heaters) {
        const double length = 100.0 * heaters;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        Transaction transaction(*job);
        for (int k = 0; k < 10000; ++k) {
            pipe("ANDATA", 2, k + 1, (k % 100) * 500.0, (k / 100) * 500.0, 2);
        }
        for (int m = 0; m < mainCount; ++m) {
            mains << pipe("ANDATA", 2, 10001 + m, 0, -10000.0 - 1000 * m, 1);
            dbc.Seek(QStringLiteral("E") + mains.last());
            dbc.SetField(QStringLiteral("VX2"), QString::number(length)); // one straight line
            dbc.SetField(QStringLiteral("VY2"), QString::number(-10000.0 - 1000 * m));
            job->exec(
                QStringLiteral("UPDATE DatiTubi SET VX2 = ?, VY2 = ?, Lunghezza = ? WHERE id_grafico = ?"),
                {length, -10000.0 - 1000 * m, length, mains.last()});
        }
        dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
        for (int m = 0; m < mainCount; ++m) {
            const double y = -10000.0 - 1000 * m + 300;
            for (int h = 0; h < heaters; ++h) {
                const double x = 50 + 100 * h;
                dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), x, y, 100, 100, 0, QString());
                const QString unit = dbc.CurrentId().trimmed();
                dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x - 25, y - 50, 1, 1, 0,
                                QStringLiteral("R"));
                const QString ret = dbc.CurrentId().trimmed();
                dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x + 25, y - 50, 1, 1, 0,
                                QStringLiteral("A"));
                job->exec(QStringLiteral(
                              "INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                              "id_graficoAttacco2) VALUES (?, ?, ?)"),
                          {unit, ret, dbc.CurrentId().trimmed()});
            }
        }
        transaction.commit();
        dbc.OpenDrawingDb(QString());
    }

    std::vector<NodoTubo> picked(int m) const {
        std::vector<NodoTubo> nodi(2);
        nodi[0].IdGraficoNodo = mains[m];
        nodi[0].DBGraficoNodo = QStringLiteral("DBCMain");
        nodi[0].TipoNodo = CodiceTipoNodo::SuTuboAndata;
        nodi[0].LayerNodo = QStringLiteral("ANDATA");
        nodi[0].XPrimoPunto = QStringLiteral("0");
        nodi[0].YPrimoPunto = nodi[0].YSecondoPunto = QString::number(-10000.0 - 1000 * m);
        nodi[0].XSecondoPunto = QString::number(100.0 * heatersPerMain);
        return nodi;
    }
};

// Ten mains of 200 heaters (2,000 units), for the window's scan.
ConnectionPlan& connectionPlan() {
    static ConnectionPlan plan(10, 200);
    return plan;
}

// One main of 800 heaters, for connections of growing number on a plan of the same size.
ConnectionPlan& longMainPlan() {
    static ConnectionPlan plan(1, 800);
    return plan;
}

// The process's resident memory in MB, to see what a step keeps for its undo.
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_UnitScan2000Units(benchmark::State& state) {
    ConnectionPlan& plan = connectionPlan();
    // A window over ten heaters of the first main: every unit insert is tested. Nothing is changed.
    const CollegamentoMultiplo::Rettangolo finestra{0, -10000, 990, -9600};
    for (auto _ : state) {
        const auto attacchi = CollegamentoMultiplo::AttacchiNellaFinestra(
            plan.ctx, *plan.job, CodiceTipoNodo::SuTuboAndata, finestra);
        if (attacchi.size() != 10) {
            state.SkipWithError("wrong units taken");
            break;
        }
    }
}
BENCHMARK(BM_UnitScan2000Units)->Unit(benchmark::kMillisecond)->Iterations(20);

// The connection of the first N heaters along the main, each a branch stored and the main split, in
// one step; the step is put back outside the timing, so every iteration and repetition starts from the
// same plan. The step's commit is not timed: it writes the drawings once, whatever the number of
// connections. "MB" is the resident memory the step grew by (its undo included). Budget at 200: 1 s
// CPU and 100 MB; time and memory grow linearly with N.
void BM_ConnectUnitsAlongOneMain(benchmark::State& state) {
    ConnectionPlan& plan = longMainPlan();
    const int units = static_cast<int>(state.range(0));
    const double y = -10000.0;
    double grown = 0;
    for (auto _ : state) {
        std::vector<NodoTubo> nodi = plan.picked(0);
        state.PauseTiming();
        const double before = residentMegabytes();
        state.ResumeTiming();
        plan.begin(state);
        const int made = CollegamentoMultiplo::CollegaVentilariSelezionati(plan.ctx, *plan.job, nodi, -10, y,
                                                                           100.0 * units - 10, y + 400)
                             .fatti;
        state.PauseTiming();
        grown = std::max(grown, residentMegabytes() - before);
        state.ResumeTiming();
        if (made != units) {
            state.SkipWithError("not every heater connected");
            break;
        }
        plan.undo(state);
    }
    state.counters["MB"] = grown;
}
BENCHMARK(BM_ConnectUnitsAlongOneMain)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The deletion plan: 10,000 pipes of 2 or 3 lines (25,000 lines and rows), the kinds in turn, the
// network numbers on their layers.
struct DeletionPlan : Plan {
    DeletionPlan() {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        Transaction transaction(*job);
        const char* layers[] = {"ANDATARITORNO", "ANDATA", "RITORNO"};
        for (int k = 0; k < 10000; ++k) {
            pipe(layers[k % 3], k % 3 + 1, k + 1, (k % 100) * 1000.0, (k / 100) * 1000.0, k % 2 == 0 ? 2 : 3);
        }
        for (const char* layer : {"NUMERIANDATA", "NUMERIRITORNO"}) {
            dbc.SetCurrentLayer(QLatin1String(layer));
            for (int n = 0; n < 1000; ++n) {
                dbc.AddText(QString(), n * 10.0, -500, QStringLiteral("C"), 20, 0, 0, QString::number(n));
            }
        }
        transaction.commit();
        dbc.OpenDrawingDb(QString());
    }
};

DeletionPlan& deletionPlan() {
    static DeletionPlan plan;
    return plan;
}

void BM_WindowDeletion1000Of10000Pipes(benchmark::State& state) {
    DeletionPlan& plan = deletionPlan();
    // The deletion's question answered Yes.
    const RisposteFisse si(MsgBox::Yes);
    for (auto _ : state) {
        plan.begin(state);
        // The first ten rows of the grid: 1,000 pipes.
        const bool done = CancellazioneTubi::CancellaTubazioniSelezionate(plan.ctx, *plan.job, -10, -10,
                                                                          100000, 9500, [] {});
        if (!done ||
            plan.job->scalar(QStringLiteral("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi")).toInt() !=
                9000) {
            state.SkipWithError("wrong pipes deleted");
            break;
        }
        plan.undo(state);
    }
}
BENCHMARK(BM_WindowDeletion1000Of10000Pipes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DeletionByKind10000Pipes(benchmark::State& state) {
    DeletionPlan& plan = deletionPlan();
    for (auto _ : state) {
        plan.begin(state);
        CancellazioneTubi::CancellaTubiPerTipo(plan.dbc, plan.ctx.NomeDBGraficoMAIN, *plan.job,
                                               CancellazioneTubi::Tipo::Andata);
        plan.undo(state);
    }
}
BENCHMARK(BM_DeletionByKind10000Pipes)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

/*
 * Times the DXF export of a large drawing, with and without a background file. One shared fixture
 * draws the plan and the units into two drawing databases, writes the background as a DXF file and
 * collects the paths and ids that the export takes as its sources. The benchmark copies those
 * sources, adds the background when its argument is not 0, and exports to the same path on each
 * pass.
 */
#ifdef VENTILARI_BENCH_REPORTS
#include "BenchApplication.h"
#include "reports/EsportaDisegno.h"
#include "support/PlanFixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int EntitaPiano = 20000; // 2,000 zone outlines of four vertices, lines and texts
constexpr int Apparecchi = 2000;   // each a wall unit, two attachments and a label
constexpr int EntitaSfondo = 20000;

// A large job's drawings on the plan of a new one (PlanFixture) and, beside them, a background of
// 20,000 entities.
struct GrandeLavoro : ConApplicazione, PlanFixture {
    EsportaDisegno::Sorgenti sorgenti;
    QString sfondo = cartella() + QStringLiteral("/sfondo.dxf");

    GrandeLavoro() : PlanFixture(Lavoro::Schema) {
        sorgenti.NomeDirLavoro = piano.percorsi().NomeDirLavoro;
        sorgenti.NomeDBGraficoMAIN = piano.percorsi().NomeDBGraficoMAIN;
        sorgenti.NomeDBGraficoTERMO = piano.percorsi().NomeDBGraficoTERMO;
        sorgenti.ids = {
            blocchiTermo.termostriscia, blocchiTermo.ventorSoffitto, blocchiTermo.ventorSoffittoTarvo,
            blocchiTermo.ventorParete,  blocchiTermo.ventorUSP,      blocchiTermo.attacco,
            blocchiMain.pilastro,       blocchiMain.centrale};
        dbc.OpenDrawingDb(sorgenti.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        int entita = 0;
        for (int k = 0; entita < EntitaPiano; ++k) {
            const double x = (k % 50) * 10.0, y = (k / 50) * 10.0;
            // Ten cells make a cycle: k = 0 gives an outline, 1 to 7 a line, 8 and 9 a text. Over
            // 20,000 that is 2,000 outlines, 14,000 lines and 4,000 texts; an outline counts once,
            // whatever its vertices.
            if (k % 10 < 1) {
                dbc.BeginPolygon(QString(), 1, QString());
                sorgenti.IdGraficiZone.push_back(dbc.CurrentId().trimmed());
                for (auto [dx, dy] : {std::pair{0, 0}, {0, 9}, {9, 9}, {9, 0}}) {
                    dbc.AddVertex(x + dx, y + dy);
                }
            } else if (k % 10 < 8) {
                dbc.AddLine(QString(), x, y, x + 9, y + 9);
            } else {
                dbc.AddText(QString(), x, y, QStringLiteral("L"), 1, 0, 0, QStringLiteral("Nota"));
            }
            ++entita;
        }
        dbc.OpenDrawingDb(sorgenti.NomeDBGraficoTERMO);
        dbc.SetCurrentLayer(QStringLiteral("LineeVentilari"));
        for (int k = 0; k < Apparecchi; ++k) {
            // The plan's lattice moved by 5 along both axes: k = 51 gives (15, 15), inside the
            // cell that starts at (10, 10).
            const double x = (k % 50) * 10.0 + 5, y = (k / 50) * 10.0 + 5;
            dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), x, y, 1, 1, 90, QString());
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x - 0.2, y, 1, 1, 0, QString());
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x + 0.2, y, 1, 1, 0, QString());
            dbc.AddText(QString(), x, y + 1, QStringLiteral("C"), 0.4, 0, 0, QStringLiteral("V%1").arg(k));
        }
        dbc.OpenDrawingDb(QString());

        DrawingControl bg;
        bg.OpenScratchDb();
        bg.DefineLayer(QStringLiteral("0"), 7, 0);
        bg.DefineLayer(QStringLiteral("Muri (esterni)"), 7, 0);
        bg.SetCurrentLayer(QStringLiteral("Muri (esterni)"));
        for (int k = 0; k < EntitaSfondo; ++k) {
            bg.AddLine(QString(), k % 500, k / 500, k % 500 + 1, k / 500 + 1);
        }
        bg.ExportDxf(sfondo);
    }
};

GrandeLavoro& lavoro() {
    // Built on the first call and kept until the program ends, so both arguments export the same
    // drawings and the building stays outside the timed loop.
    static GrandeLavoro l;
    return l;
}

void BM_EsportaDxf(benchmark::State& state) {
    GrandeLavoro& l = lavoro();
    // A copy, so that the background set below does not stay in the shared fixture for a later
    // run.
    EsportaDisegno::Sorgenti s = l.sorgenti;
    if (state.range(0) != 0) {
        // The program's default answer to the background question is Yes.
        s.OpzioneSfondo = 3;
        s.NomeFileSfondo = l.sfondo;
    }
    const QString uscita = l.cartella() + QStringLiteral("/pianta.dxf");
    for (auto _ : state) {
        EsportaDisegno::EsportaDxf(s, uscita);
    }
}
// 0: the plan and the units alone (budget 1 s CPU); 1: with the background (budget 2 s CPU).
BENCHMARK(BM_EsportaDxf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
#endif

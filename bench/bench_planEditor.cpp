#ifdef VENTILARI_BENCH_EDITOR
// The plan editor's operations on a large job: new text heights over 2,000 unit heaters and 20,000
// plan entities (budget 300 ms), renumbering 1,000 zones (budget 50 ms), mouse moves, picks, the
// search of the text-edit window, a zone made among 500 (50 ms) and one deleted among 1,000 (100 ms),
// and the journal of a plan step on 2,000 unit heaters (2 ms).
#include "BenchApplication.h"
#include "HostPianoMuto.h"
#include "RispostaFissa.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanStep.h"
#include "drawing/PosizioniRuotate.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTableCache.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Ventilari.h"
#include "support/PlanFixture.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

struct LargeJob : ConApplicazione, PlanFixture {
    HostPianoMuto host;
    PlanEditor editor{piano, host};

    LargeJob() : PlanFixture(Lavoro::Schema) { piano.Disegno().UnitaDisegno = 100; }

    // 20,000 plan entities: pipe lines, 4,000 network numbers on the two number layers.
    void plan() {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        for (int i = 0; i < 20000; ++i) {
            const double x = (i % 200) * 500.0, y = (i / 200) * 500.0;
            if (i % 5 == 0) {
                dbc.SetCurrentLayer(QLatin1String(i % 10 == 0 ? "NUMERIANDATA" : "NUMERIRITORNO"));
                dbc.AddText(QString(), x, y, QStringLiteral("C"), 20, 0, 0.1, QString::number(i));
            } else {
                dbc.SetCurrentLayer(QLatin1String(i % 2 ? "ANDATA" : "RITORNO"));
                dbc.AddLine(QString(), x, y, x + 400, y);
            }
        }
        dbc.OpenDrawingDb(QString());
    }

    // 2,000 unit heaters of the three blocks at every step, each with its attachments, label and row.
    void units() {
        static const char* const blocks[] = {"VENTILAROP", "VENTILAROSC", "VENTILAROSA"};
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        Transaction t(*piano.database());
        for (int i = 0; i < 2000; ++i) {
            const double x = (i % 50) * 1000.0, y = (i / 50) * 1000.0, r = (i % 8) * 45.0;
            const QString block = QLatin1String(blocks[i % 3]);
            PosizioniRuotate::Posizioni p;
            double rt = 0;
            PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, r, x, y - 1, x, y, false, rt, 100, block, 0.2);
            dbc.InsertBlock(QString(), block, x, y, 100, 100, r, QString());
            const QString unit = dbc.CurrentId().trimmed();
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco1, p.YAttacco1, 100, 100, 0,
                            QStringLiteral("R"));
            const QString a1 = dbc.CurrentId().trimmed();
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), p.XAttacco2, p.YAttacco2, 100, 100, 0,
                            QStringLiteral("A"));
            const QString a2 = dbc.CurrentId().trimmed();
            dbc.AddText(QString(), p.XTesto, p.YTesto, QStringLiteral("C"), 20, 0, rt, QStringLiteral("1,1"));
            const QString label = dbc.CurrentId().trimmed();
            piano.database()->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                               "id_graficoAttacco2, id_graficoTesto, BlockName) VALUES (?, ?, ?, ?, ?)"),
                {unit, a1, a2, label, block});
        }
        t.commit();
        dbc.OpenDrawingDb(QString());
    }

    // Zone k is a 1,000-unit square in rows of 40, inside an outline round them all.
    static double zoneX(int k) { return (k % 40) * 1000.0; }
    static double zoneY(int k) { return (k / 40) * 1000.0; }
    void outline() {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
        dbc.BeginPolygon(QString(), 7, QString());
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {40000.0, 0.0}, {40000.0, 60000.0}, {0.0, 60000.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.OpenDrawingDb(QString());
    }
    // Zones `from` to `to` - 1 with their rows; with `units`, each has two drawn units on its layer of
    // the unit-heater drawing and five pipes (rows and lines) on each unit's attachments.
    void zones(int from, int to, bool units) {
        struct Made {
            int k;
            QString id;
            qint64 group;
        };
        std::vector<Made> made;
        Transaction t(*piano.database());
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        for (int k = from; k < to; ++k) {
            const double x = zoneX(k), y = zoneY(k);
            dbc.SetCurrentLayer(QStringLiteral("ZONA"));
            dbc.BeginPolygon(QString(), 1, QString());
            const QString id = dbc.CurrentId().trimmed();
            for (const auto& [vx, vy] :
                 {std::pair{x, y}, {x, y + 1000}, {x + 1000, y + 1000}, {x + 1000, y}}) {
                dbc.AddVertex(vx, vy);
            }
            const qint64 zone = piano.database()->insert(
                QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, id_grafico) VALUES (?, ?, ?)"),
                {k + 1, QStringLiteral("Zona%1").arg(k + 1), id});
            made.push_back(
                {k, id,
                 piano.database()->insert(
                     QStringLiteral("INSERT INTO DatiVentilari (id_zona, id_grafico) VALUES (?, ?)"),
                     {zone, id})});
            if (units) {
                dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
                for (int pipe = 0; pipe < 10; ++pipe) {
                    const QString end = QStringLiteral("A%1_%2").arg(k).arg(pipe % 4);
                    dbc.AddLine(QString(), x + pipe, y, x + pipe + 1, y);
                    piano.database()->exec(
                        QStringLiteral(
                            "INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                            "id_graficoNodoF, DBGraficoNodoF) VALUES (?, 'N', 'DBCMain', ?, 'DBCTermo')"),
                        {dbc.CurrentId().trimmed(), end});
                }
            }
        }
        dbc.OpenDrawingDb(QString());
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        for (const Made& m : made) {
            dbc.DefineLayer(m.id, 7, 2);
            if (!units) {
                continue;
            }
            dbc.SetCurrentLayer(m.id);
            for (int unit = 0; unit < 2; ++unit) {
                const double x = zoneX(m.k) + 300 + 400 * unit, y = zoneY(m.k) + 500;
                dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), x, y, 100, 100, 0, QString());
                const QString symbol = dbc.CurrentId().trimmed();
                // The pipes end on attachment ids of their own, so each unit's two ends find them.
                const QString a1 = QStringLiteral("A%1_%2").arg(m.k).arg(2 * unit);
                const QString a2 = QStringLiteral("A%1_%2").arg(m.k).arg(2 * unit + 1);
                dbc.InsertBlock(a1, QStringLiteral("ATTACCO"), x - 50, y, 100, 100, 0, QStringLiteral("R"));
                dbc.InsertBlock(a2, QStringLiteral("ATTACCO"), x + 50, y, 100, 100, 0, QStringLiteral("A"));
                piano.database()->exec(
                    QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoVentilaro, "
                                   "id_graficoAttacco1, id_graficoAttacco2) VALUES (?, ?, ?, ?)"),
                    {m.group, symbol, a1, a2});
            }
        }
        dbc.OpenDrawingDb(QString());
        t.commit();
    }
};

} // namespace

static void EditorAggiornaDimensioneTesti(benchmark::State& state) {
    LargeJob job;
    job.plan();
    job.units();
    bool alto = false;
    for (auto _ : state) {
        alto = !alto;
        job.piano.Disegno().DimTestoTermo = alto ? 0.3 : 0.2;
        job.piano.Disegno().DimTestoRete = alto ? 0.25 : 0.2;
        job.piano.AggiornaDimensioneTesti();
    }
}
BENCHMARK(EditorAggiornaDimensioneTesti)->Unit(benchmark::kMillisecond);

static void EditorRinumeraZone(benchmark::State& state) {
    LargeJob job;
    {
        Transaction t(*job.piano.database());
        for (int i = 0; i < 1000; ++i) {
            // Every other number missing, as after deletions.
            job.piano.database()->exec(
                QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione) VALUES (?, ?)"),
                {2 * i + 1, QStringLiteral("Zona %1").arg(i)});
        }
        t.commit();
    }
    for (auto _ : state) {
        state.PauseTiming();
        job.piano.database()->exec(QStringLiteral("UPDATE DatiZone SET Zona = 2 * Zona"));
        state.ResumeTiming();
        job.piano.RinumeraZone();
    }
}
BENCHMARK(EditorRinumeraZone)->Unit(benchmark::kMillisecond);

// A mouse move in code 2 (rubber line) and in code 20 (rubber rectangle) with a 50,000-entity main
// database: the move touches only the working database and runs no SQL. Budget 0.1 ms.
static void EditorMouseMove(benchmark::State& state) {
    LargeJob job;
    job.dbc.OpenDrawingDb(job.piano.percorsi().NomeDBGraficoMAIN);
    job.dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
    for (int i = 0; i < 50000; ++i) {
        job.dbc.AddLine(QString(), i % 500 * 100.0, i / 500 * 100.0, i % 500 * 100.0 + 80, i / 500 * 100.0);
    }
    job.dbc.OpenDrawingDb(QString());
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, true);
    // The outline's vertices (2) or the text deletion's second corner (20), after a first click at 0, 0.
    if (state.range(0) == 2) {
        Avvii::mnDisegnaLocale(job.editor);
    } else {
        Avvii::mnCancellaTesto(job.editor);
    }
    job.editor.DBC_Click(1, 0, 0);
    double x = 100;
    for (auto _ : state) {
        x += 7;
        job.editor.DBC_MouseMove(x, x / 2);
    }
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorMouseMove)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

// A main database of `entities` records on a lattice of 100 units, 500 to a row: dressing lines, network
// numbers and dressing texts, these at every fourth place ((100, 0), (100, 400) and so on among them).
static void dressedPlan(LargeJob& job, int entities) {
    job.dbc.OpenDrawingDb(job.piano.percorsi().NomeDBGraficoMAIN);
    for (int i = 0; i < entities; ++i) {
        const double x = i % 500 * 100.0, y = i / 500 * 100.0;
        switch (i % 4) {
        case 0:
            job.dbc.SetCurrentLayer(QStringLiteral("NUMERIANDATA"));
            job.dbc.AddText(QString(), x, y, QStringLiteral("C"), 20, 0, 0.1, QString::number(i));
            break;
        case 1:
            job.dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
            job.dbc.AddText(QString(), x, y, QStringLiteral("L"), 50, 0, 0.1, QStringLiteral("Nota"));
            break;
        default:
            job.dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
            job.dbc.AddLine(QString(), x, y, x + 80, y);
        }
    }
    job.dbc.OpenDrawingDb(QString());
    // As in the window: the plan is on screen before the click, and the working database is written
    // when the job is saved.
    job.piano.RidisegnaTutto();
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, true);
}

// The second corner of the text-edit window on a main database of 10,000 and 50,000 entities, none of
// them inside the window, so the search walks every entity and nothing changes: the plan is not
// painted again. Budget 20 ms CPU.
static void EditorModificaTesto(benchmark::State& state) {
    LargeJob job;
    dressedPlan(job, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Avvii::mnModificaTesto(job.editor);
        job.editor.DBC_Click(1, 10, 10);
        state.ResumeTiming();
        job.editor.DBC_Click(1, 90, 90);
    }
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorModificaTesto)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The second corner of the text-move window and the new place, on the same plans: one text moves up and
// back, as one plan step, and the plan is painted again with it. Budget 20 ms CPU.
static void EditorSpostaTesto(benchmark::State& state) {
    LargeJob job;
    dressedPlan(job, static_cast<int>(state.range(0)));
    bool su = false;
    for (auto _ : state) {
        state.PauseTiming();
        su = !su;
        Avvii::mnSpostaTesto(job.editor);
        job.editor.DBC_Click(1, 50, su ? -50 : 350);
        job.dbc.queueInput(DrawingControl::InputPoint, 100, su ? 400 : 0);
        state.ResumeTiming();
        job.editor.DBC_Click(1, 150, su ? 50 : 450);
    }
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorSpostaTesto)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A right click on page 4 picking a unit among 2,000: budget 10 ms.
static void EditorPickUnit(benchmark::State& state) {
    LargeJob job;
    job.units();
    job.host.pagina = 4;
    int i = 0;
    for (auto _ : state) {
        const int k = (i++ * 37) % 2000;
        job.editor.SelezionaOggetto((k % 50) * 1000.0, (k / 50) * 1000.0);
        job.editor.ImpostaPopupAppenaMostrato(false);
    }
}
BENCHMARK(EditorPickUnit)->Unit(benchmark::kMillisecond);

// The window selection over 2,000 drawn units, as the second corner's click runs it (budget 20 ms).
static void EditorSelezioneMultipla(benchmark::State& state) {
    LargeJob job;
    job.units();
    // As in the window: the working database is written when the job is saved, not at each click.
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, true);
    for (auto _ : state) {
        // The redraw that follows a selection takes its red highlights away.
        state.PauseTiming();
        job.dbc.ClearView();
        Avvii::mnSelezioneMultiplaVentilari(job.editor);
        job.editor.DBC_Click(1, -500, -500);
        state.ResumeTiming();
        job.editor.DBC_Click(1, 49500, 39500);
        job.editor.ImpostaPopupAppenaMostrato(false);
    }
    state.counters["units"] = static_cast<double>(job.editor.selezione().VentilariSelezionati.size());
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorSelezioneMultipla)->Unit(benchmark::kMillisecond);

// Selects the first four rows of the 2,000 units, 200 of them, and arms their move.
static void armaSpostamento200(LargeJob& job) {
    Avvii::mnSelezioneMultiplaVentilari(job.editor);
    job.editor.DBC_Click(1, -500, -500);
    job.editor.DBC_Click(1, 49500, 3500);
    job.editor.ImpostaPopupAppenaMostrato(false);
    ComandoSpostaVentilari::avvia(job.editor);
}

// One mouse move dragging the ghosts of 200 units (budget 5 ms).
static void EditorTrascinaVentilari(benchmark::State& state) {
    LargeJob job;
    job.units();
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, true);
    armaSpostamento200(job);
    double x = 0;
    for (auto _ : state) {
        x += 7;
        job.editor.DBC_MouseMove(x, x / 2);
    }
    state.counters["ghosts"] = static_cast<double>(job.editor.selezione().VentilariSelezionati.size());
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorTrascinaVentilari)->Unit(benchmark::kMillisecond);

// The click that puts 200 moved units down with their labels and attachments (budget 200 ms).
static void EditorSpostaVentilari(benchmark::State& state) {
    LargeJob job;
    job.units();
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, true);
    bool avanti = false;
    for (auto _ : state) {
        state.PauseTiming();
        armaSpostamento200(job);
        state.ResumeTiming();
        // Up and back, so that every round moves the same units by 200 drawing units: the window's
        // centre is (24500, 1500).
        avanti = !avanti;
        job.editor.DBC_Click(1, 24500, avanti ? 1700 : 1300);
    }
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorSpostaVentilari)->Unit(benchmark::kMillisecond);

// One pillar pick of the delete and move commands among 2,000 pillars: the copies built in the working
// database, the nearest found, the copies removed. Arg 1 adds the 20,000 entities of a large plan to the
// main database the pick walks. Budget 50 ms.
static void EditorPickPillar(benchmark::State& state) {
    LargeJob job;
    if (state.range(0) != 0) {
        job.plan();
    }
    job.dbc.OpenDrawingDb(job.piano.percorsi().NomeDBGraficoMAIN);
    job.dbc.SetCurrentLayer(QStringLiteral("PILASTRO"));
    for (int i = 0; i < 2000; ++i) {
        job.dbc.InsertBlock(QString(), QStringLiteral("PILASTRO"), (i % 50) * 1000.0, (i / 50) * 1000.0, 100,
                            100, 0, QString());
    }
    job.dbc.OpenDrawingDb(QString());
    // The whole grid of pillars in view: the aperture of 20 pixels is then some 1,200 units.
    job.dbc.queueInput(DrawingControl::InputPoint, -1000, -1000);
    job.dbc.queueInput(DrawingControl::InputPoint, 50000, 40000);
    job.dbc.Zoom(2);
    // As the window keeps it: the working database is written only when the window closes.
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, true);
    int i = 0;
    for (auto _ : state) {
        const int k = (i++ * 37) % 2000;
        const QString id = job.piano.PilastroVicino((k % 50) * 1000.0, (k / 50) * 1000.0);
        if (id.isEmpty()) {
            state.SkipWithError("no pillar picked");
            break;
        }
    }
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorPickPillar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Crea Zona" and its two corners among 500 zones: the corners snapped to the outline and the zones,
// the overlap checks and the zone's rows. Budget 50 ms. The new zones go in free places of the grid.
static void EditorCreaZonaAmong500(benchmark::State& state) {
    LargeJob job;
    job.outline();
    job.zones(0, 500, false);
    int k = 500;
    for (auto _ : state) {
        Avvii::mnCreaZona(job.editor);
        job.editor.DBC_Click(1, LargeJob::zoneX(k), LargeJob::zoneY(k));
        job.editor.DBC_Click(1, LargeJob::zoneX(k) + 1000, LargeJob::zoneY(k) + 1000);
        if (job.editor.StatoComando() != 0) {
            state.SkipWithError("the zone was refused");
            break;
        }
        ++k;
    }
}
BENCHMARK(EditorCreaZonaAmong500)->Iterations(40)->Unit(benchmark::kMillisecond);

// "Cancella Zona" in a job of 1,000 zones, 2,000 drawn units and 10,000 pipe rows: the pick, the
// question answered Yes, the zone with its units, their layer and pipes, the renumbering and the page
// states. Budget 100 ms. The zone is put back, untimed, after each deletion.
static void EditorCancellaZonaAmong1000(benchmark::State& state) {
    LargeJob job;
    job.zones(0, 1000, true);
    const RisposteFisse ui(MsgBox::Yes);
    int k = 0;
    for (auto _ : state) {
        job.dbc.queueInput(DrawingControl::InputPoint, LargeJob::zoneX(k) + 500, LargeJob::zoneY(k) + 500);
        const int domande = ui->boxes;
        Avvii::mnCancellaZona(job.editor);
        state.PauseTiming();
        if (ui->boxes != domande + 1 ||
            job.piano.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt() != 999) {
            state.SkipWithError("no zone was deleted");
            break;
        }
        job.zones(k, k + 1, true);
        k = (k + 37) % 1000;
        state.ResumeTiming();
    }
}
BENCHMARK(EditorCancellaZonaAmong1000)->Iterations(20)->Unit(benchmark::kMillisecond);

// The click that makes a zone, its second corner, in a job of 1,000 zones: the snap to the zones, the
// overlap check, the rectangle, its rows, its colour and layer, one plan step over both stores. Budget
// 20 ms CPU. The new zones go in free places of the grid. The counters give the most opens of each
// drawing one click made (at most 1 each) and the most calls of the window (at most 5).
static void EditorZonaClickAmong1000(benchmark::State& state) {
    LargeJob job;
    job.zones(0, 1000, false);
    // As in the window: the working database (the rubber band) is written when the job is saved.
    const PianoLavoro::Percorsi& p = job.piano.percorsi();
    DrawingTableCache::instance().setWriteDeferred(p.NomeDBGraficoAPP, true);
    int aperteMain = 0, aperteTermo = 0, aperteAppoggio = 0, chiamate = 0;
    int k = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        Avvii::mnCreaZona(job.editor);
        job.editor.DBC_Click(1, LargeJob::zoneX(k), LargeJob::zoneY(k));
        job.editor.DBC_MouseMove(LargeJob::zoneX(k) + 1000, LargeJob::zoneY(k) + 1000);
        job.dbc.clearOpenCounts();
        job.host.chiamate = 0;
        state.ResumeTiming();
        job.editor.DBC_Click(1, LargeJob::zoneX(k) + 1000, LargeJob::zoneY(k) + 1000);
        state.PauseTiming();
        aperteMain = std::max(aperteMain, job.dbc.openCount(p.NomeDBGraficoMAIN));
        aperteTermo = std::max(aperteTermo, job.dbc.openCount(p.NomeDBGraficoTERMO));
        aperteAppoggio = std::max(aperteAppoggio, job.dbc.openCount(p.NomeDBGraficoAPP));
        chiamate = std::max(chiamate, job.host.chiamate);
        state.ResumeTiming();
        if (job.editor.StatoComando() != 0) {
            state.SkipWithError("the zone was refused");
            break;
        }
        ++k;
    }
    state.counters["aperteMain"] = aperteMain;
    state.counters["aperteTermo"] = aperteTermo;
    state.counters["aperteAppoggio"] = aperteAppoggio;
    state.counters["chiamateFinestra"] = chiamate;
    DrawingTableCache::instance().write(job.piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(job.piano.percorsi().NomeDBGraficoAPP, false);
}
BENCHMARK(EditorZonaClickAmong1000)->Iterations(40)->Unit(benchmark::kMillisecond);

// A plan step that fails after writing a zone's rows and drawing in a job of 1,000 zones (with their
// units and pipes): the rows rolled back and both drawing databases put back. Budget 50 ms.
static void EditorPassoFallito(benchmark::State& state) {
    LargeJob job;
    job.zones(0, 1000, true);
    const PianoLavoro::Percorsi& p = job.piano.percorsi();
    for (auto _ : state) {
        try {
            PlanStep passo(job.piano.database(), {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO});
            job.zones(1000, 1001, true);
            throw std::runtime_error("the step fails");
        } catch (const std::runtime_error&) {
        }
    }
    if (job.piano.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiZone")).toInt() != 1000) {
        state.SkipWithError("the step was not rolled back");
    }
}
BENCHMARK(EditorPassoFallito)->Unit(benchmark::kMillisecond);

// One unit heater moved in a plan of 2,000 (its insert in the unit-heater drawing, its row), as one
// plan step: the drawing staged and synced, the journal written and synced, the rows committed with
// the step's mark, the drawing renamed into place. The journal's cost is this step's time less that of
// the same change written without it (EditorSpostamentoSenzaGiornale): budget 2 ms CPU.
struct StepOn2000Units {
    LargeJob job;
    QString unit;
    int k = 0;

    StepOn2000Units() {
        job.units();
        unit = job.piano.database()
                   ->scalar(QStringLiteral("SELECT id_graficoVentilaro FROM DatiGraficiVentilari LIMIT 1"))
                   .toString();
    }
    // The change the step makes anyway: the unit's point in its drawing and a field of its row.
    void move() {
        const PianoLavoro::Percorsi& p = job.piano.percorsi();
        job.dbc.OpenDrawingDb(p.NomeDBGraficoTERMO);
        job.dbc.Seek(QStringLiteral("E") + unit);
        job.dbc.SetField(QStringLiteral("VX1"), QString::number(1000 + (++k % 7)));
        job.dbc.OpenDrawingDb(QString());
        job.piano.database()->exec(
            QStringLiteral(
                "UPDATE DatiGraficiVentilari SET BlockName = BlockName WHERE id_graficoVentilaro = ?"),
            {unit});
    }
};

static void EditorSpostamentoInUnPasso(benchmark::State& state) {
    StepOn2000Units s;
    const PianoLavoro::Percorsi& p = s.job.piano.percorsi();
    for (auto _ : state) {
        PlanStep passo(s.job.piano.database(), {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO});
        s.move();
        passo.commit();
    }
}
BENCHMARK(EditorSpostamentoInUnPasso)->Unit(benchmark::kMillisecond);

// The same step inside an outer transaction, which a plan step writes without its journal.
static void EditorSpostamentoSenzaGiornale(benchmark::State& state) {
    StepOn2000Units s;
    const PianoLavoro::Percorsi& p = s.job.piano.percorsi();
    for (auto _ : state) {
        Transaction esterna(*s.job.piano.database());
        PlanStep passo(s.job.piano.database(), {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO});
        s.move();
        passo.commit();
        esterna.commit();
    }
}
BENCHMARK(EditorSpostamentoSenzaGiornale)->Unit(benchmark::kMillisecond);

#endif

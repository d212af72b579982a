#ifdef VENTILARI_BENCH_EDITOR
// The placement of one door air-curtain unit (point fed, picker answered) on a plan of 1,000 zones
// that holds 500 door units already: zone search, zone row, rating, numbering, the four entities and
// the row, committed as one plan step. Budget 20 ms.
#include "../tests/support/CatalogueFixture.h"
#include "BenchApplication.h"
#include "HostPianoMuto.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/USP.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/USP.h"
#include "support/PlanFixture.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The window as far as the placement asks for it: page 6 shown, and the picker gives model 1 once,
// then nothing.
class HostUSP : public HostPianoMuto {
public:
    HostUSP() { pagina = 6; }
    int scelte = 0;
    bool ScegliUSP(SceltaUSP& s) override {
        if (scelte == 0) {
            return false;
        }
        --scelte;
        s.idModello = 1;
        s.nomeModello = QStringLiteral("U-10");
        s.tipoTubi = 1;
        return true;
    }
};

struct PianoUSP : ConApplicazione, PlanFixture {
    CatalogueFixture catalogo{QStringLiteral(
        "INSERT INTO USP_Modelli VALUES (1, 'U-10', '6P', 1, 1, 2);"
        "INSERT INTO USP_DatiTecnici VALUES (1, 1930, 50, 2.5, 4, 2, 10000, 0.001, 1.85, 2.6);")};
    HostUSP host;
    PlanEditor editor{piano, host};

    // Zone k is a 1,000-unit square in rows of 40; zones 0 to 499 hold a door unit each.
    PianoUSP() : PlanFixture(Lavoro::Schema) {
        catalogo.select();
        piano.Disegno().UnitaDisegno = 100;
        Database& job = *piano.database();
        job.exec(QStringLiteral("UPDATE DatiGenerali SET TMandata = 85, DT = 10"));
        Transaction t(job);
        std::vector<USP::RigaZona> zone;
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        for (int k = 0; k < 1000; ++k) {
            const double x = (k % 40) * 1000.0, y = (k / 40) * 1000.0;
            dbc.BeginPolygon(QString(), 1, QString());
            const QString id = dbc.CurrentId().trimmed();
            for (const auto& [vx, vy] :
                 {std::pair{x, y}, {x, y + 1000}, {x + 1000, y + 1000}, {x + 1000, y}}) {
                dbc.AddVertex(vx, vy);
            }
            const qint64 riga = job.insert(
                QStringLiteral(
                    "INSERT INTO DatiZone (Zona, Descrizione, id_grafico, Temperatura) VALUES (?, ?, ?, 15)"),
                {k + 1, QStringLiteral("Zona%1").arg(k + 1), id});
            zone.push_back({riga, static_cast<std::int16_t>(k + 1), 15, id});
        }
        dbc.OpenDrawingDb(QString());
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        for (int k = 0; k < 500; ++k) {
            USP::RigaUSP r;
            r.zona = zone[k];
            r.numero = 1;
            r.etichetta = USP::EtichettaUSP(r.zona.zona, 1);
            r.entita = USP::DisegnaUSP(dbc, (k % 40) * 1000.0 + 300, (k / 40) * 1000.0 + 500, 100, 0.2,
                                       USP::TestoEtichettaUSP(r.etichetta, QStringLiteral("U-10")));
            USP::ScriviRigaUSP(job, r);
        }
        dbc.OpenDrawingDb(QString());
        t.commit();
    }
};

} // namespace

static void USPUnaCollocazione(benchmark::State& state) {
    PianoUSP p;
    int k = 0;
    for (auto _ : state) {
        // A unit in the last zones, which the zone search reaches last.
        const int zona = 999 - (k++ % 400);
        p.host.scelte = 1;
        p.dbc.queueInput(DrawingControl::InputPoint, (zona % 40) * 1000.0 + 700, (zona / 40) * 1000.0 + 500);
        ComandoPosizionaUSP(p.editor, -1, 1).esegui();
    }
}
BENCHMARK(USPUnaCollocazione)->Unit(benchmark::kMillisecond);

#endif

// The calculation run of a job whose pipes were analysed: connection check, corrections, both networks
// sized and balanced, their rows, the pump fields and the valve list written in one transaction, and the
// trees saved. Budget: under 1 s of CPU time for a job of 10,000 segments (5,000 a network), growing
// about linearly (10,000 under 7 times 2,000).
#include "BenchApplication.h"
#include "TubiCampione.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "network/AnalisiReti.h"
#include "network/CalcoloReti.h"
#include "network/CatalogoTubi.h"
#include "network/RigheCalcolo.h"
#include "network/core/TrattoRete.h"
#include "support/network/NetworkTrees.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct SenzaDomande : CalcoloReti::FinestraCalcolo {
    bool ContinuaConVentilariNonCollegati(const QStringList&) override { return true; }
    void UnitaCollegateDaUnLato(const QStringList&, const QStringList&) override {}
    void ReteNonBilanciata(int, const QString&) override {}
    void CalcoloEseguito() override {}
};

// A job with a supply and a return comb of `tratti` segments each, analysed: rows written, trees saved,
// every unit drawn with its two attachments at the ends of pipes.
struct Lavoro {
    QTemporaryDir dir;
    QString percorso = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    std::shared_ptr<Database> db;
    RigheCalcolo::RadiciRete radici;

    explicit Lavoro(std::int32_t tratti) {
        JobDatabase::createFromSchema(percorso);
        db = JobDatabase::open(percorso);
        RigheCalcolo::NuoveRadici(radici);
        for (int rete = 0; rete < 2; ++rete) {
            GeneratedNetwork g = makeComb(tratti, 7);
            g.setNetwork(std::int16_t(rete + 2));
            // 20,000 kg/h in all, so the sample's largest pipe carries them all.
            suddividiPortata(*g.radice, 20000, g.terminali);
            g.primo().CompattaDiramazione();
            std::int32_t prossimo = 2;
            g.primo().AssegnaNumerazioneEstremi(1, prossimo);
            radici[std::size_t(rete)] = std::move(g.radice);
            RigheCalcolo::CreaTrattiCalcolo(*db, *radici[std::size_t(rete)]);
        }
        // The generated attachments are "A<n>" on both networks: one unit each, its supply attachment
        // "A<n>" and its return "A<n>" too, every one the end of a pipe.
        Transaction t(*db);
        Query terminali =
            db->query(QStringLiteral("SELECT DISTINCT IDEstremo FROM DatiTubiCalcolo WHERE TipoEstremo = 0"));
        std::vector<QString> attacchi;
        while (terminali.next()) {
            attacchi.push_back(terminali.value(0).toString());
        }
        for (const QString& a : attacchi) {
            db->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, id_graficoAttacco1, "
                               "id_graficoAttacco2) VALUES (?, ?, ?)"),
                {QStringLiteral("V") + a, a, a});
            db->exec(QStringLiteral(
                         "INSERT INTO DatiTubi (id_graficoNodoF, DBGraficoNodoF) VALUES (?, 'DBCTermo')"),
                     {a});
        }
        t.commit();
        AnalisiReti::Salva(*db, {radici[0].get(), radici[1].get(), radici[2].get()});
    }
};

void BM_BilanciaReti(benchmark::State& state) {
    const std::vector<TuboCatalogo>* tubi = tubiCampione(state);
    if (!tubi) {
        return;
    }
    Lavoro lavoro(std::int32_t(state.range(0) / 2));
    SenzaDomande finestra;
    for (auto _ : state) {
        for (auto& radice : lavoro.radici) {
            radice->AzzeraCalcoliPrecedenti(true);
        }
        CalcoloReti::ContestoCalcolo c{*lavoro.db, *tubi, 10, lavoro.radici, finestra};
        const CalcoloReti::EsitoCalcolo esito = CalcoloReti::BilanciaReti(c);
        if (!esito.andata || !esito.ritorno) {
            state.SkipWithError("a network could not be balanced");
            return;
        }
    }
    state.counters["segments"] = double(state.range(0));
}
BENCHMARK(BM_BilanciaReti)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

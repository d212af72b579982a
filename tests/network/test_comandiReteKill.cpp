// The network's commands killed at any moment: a child process analyses, calculates and imposes pipes
// on a drawn network until it is killed with SIGKILL at a random moment; after the job's opening has
// settled an interrupted step, the job must agree with itself: the node numbers on the plan are those
// of the analysis rows, the saved trees are those the calculation rows were written from, and the pump
// fields belong to those trees.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "drawing/PlanStep.h"
#include "network/AnalisiReti.h"
#include "network/AnalizzaReti.h"
#include "network/CalcoloReti.h"
#include "network/core/PompaRete.h"
#include "network/core/TrattoRete.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTableCache.h"
#include "support/PlanFixture.h"
#include "support/network/CoerenzaLavoro.h"
#include "support/network/LavoroDisegnato.h"
#include "support/network/NetworkTrees.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Kills = 40;

// The window of the analysis with no window: its step is the plan's (the job database and both drawings).
class FinestraPasso : public AnalisiDisegno::FinestraAnalisi {
public:
    FinestraPasso(std::shared_ptr<Database> db, QStringList disegni)
        : db_(std::move(db)), disegni_(disegni) {}
    void EseguiPasso(const std::function<void()>& corpo) override {
        PlanStep passo(db_, disegni_);
        corpo();
        passo.commit();
    }
    void MostraRete(int) override {}
    void AggiornaGriglia() override {}
    void RidisegnaTutto() override {}

private:
    std::shared_ptr<Database> db_;
    QStringList disegni_;
};

struct FinestraCalcolo : CalcoloReti::FinestraCalcolo {
    bool ContinuaConVentilariNonCollegati(const QStringList&) override { return true; }
    void UnitaCollegateDaUnLato(const QStringList&, const QStringList&) override {}
    void ReteNonBilanciata(int, const QString&) override {}
    void CalcoloEseguito() override {}
};

// A job with a drawn comb of about 120 segments a network, analysed and calculated once.
struct Cartella : PlanFixture {
    const QString lavoro = piano.percorsi().NomeFileLavoro;
    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    const QString termo = piano.percorsi().NomeDBGraficoTERMO;
    ReteDisegnata rete = GeneraReteDisegnata(ReteDisegnata::Forma::Pettine, 120, 5);

    Cartella() : PlanFixture(Lavoro::Schema) {
        auto db = piano.database();
        ScriviReteDisegnata(rete, dbc, main, *db);
        dbc.OpenDrawingDb(QString());
    }
    void scarta() const {
        DrawingTableCache::instance().discard(main);
        DrawingTableCache::instance().discard(termo);
    }
};

// The catalogue's pipes are small for the comb's 40,000 kg/h: with the design drops below, some runs
// balance both networks, some neither, some the return network only.
const std::vector<TuboCatalogo> tubi = catalogoTee();
constexpr double DropsDiProgetto[] = {10, 400, 4000, 40000};

// The commands the child runs until it is killed: the analysis, "Calcola", "Ricalcola" and "Modifica
// DN" on a supply segment, in a random order.
[[noreturn]] void lavoraFinoAllaFine(const Cartella& c, unsigned seme) {
    try {
        auto db = Database::open(c.lavoro);
        DrawingControl dbc;
        FinestraPasso finestra(db, {c.main, c.termo});
        FinestraCalcolo finestraCalcolo;
        RigheCalcolo::RadiciRete radici;
        RigheCalcolo::NuoveRadici(radici);
        AnalisiReti::Carica(*db, {radici[0].get(), radici[1].get(), radici[2].get()});
        std::mt19937 caso(seme);
        for (;;) {
            switch (caso() % 4) {
            case 0: {
                AnalisiDisegno::ContestoAnalisi a{dbc, c.main, *db, c.rete.u, 0.2, finestra};
                AnalisiDisegno::AnalizzaReti(a, radici);
                break;
            }
            case 1:
            case 2: {
                const bool completo = caso() % 2 == 0;
                for (auto& radice : radici) {
                    radice->AzzeraCalcoliPrecedenti(completo);
                }
                CalcoloReti::ContestoCalcolo k{*db, tubi, DropsDiProgetto[caso() % 4], radici,
                                               finestraCalcolo};
                CalcoloReti::BilanciaReti(k);
                break;
            }
            default:
                if (radici[0]->Count() > 0) {
                    const std::int32_t id = radici[0]->Item(1).ID_Tratto;
                    const TuboCatalogo& t = tubi[caso() % tubi.size()];
                    CalcoloReti::ImponiTubo(*db, radici, 0, id, t.idTubo, t.dNom);
                }
                break;
            }
        }
    } catch (...) {
        _exit(2);
    }
}

} // namespace

TEST(ComandiReteKill, TheAnalysisTheCalculationAndTheDiameterChangeKilledAtAnyMomentLeaveAJobThatAgrees) {
    Cartella c;
    {
        // An earlier analysis and calculation, whose numbers a killed analysis must not lose.
        auto db = c.piano.database();
        FinestraPasso finestra(db, {c.main, c.termo});
        RigheCalcolo::RadiciRete radici;
        RigheCalcolo::NuoveRadici(radici);
        AnalisiDisegno::ContestoAnalisi a{c.dbc, c.main, *db, c.rete.u, 0.2, finestra};
        AnalisiDisegno::AnalizzaReti(a, radici);
        FinestraCalcolo finestraCalcolo;
        CalcoloReti::ContestoCalcolo k{*db, tubi, 40000, radici, finestraCalcolo};
        ASSERT_TRUE(CalcoloReti::BilanciaReti(k).andata);
        c.dbc.OpenDrawingDb(QString());
    }
    c.scarta();
    std::mt19937 caso(20261218);
    // The analysis of the comb takes some tens of milliseconds, a calculation a few.
    std::uniform_int_distribution<int> attesaUs(0, 400'000);
    int pompe = 0;
    for (int k = 0; k < Kills; ++k) {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            lavoraFinoAllaFine(c, static_cast<unsigned>(k));
        }
        ::usleep(static_cast<useconds_t>(attesaUs(caso)));
        ::kill(figlio, SIGKILL);
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFSIGNALED(stato)) << "the child ended by itself at kill " << k;

        // The job's opening: SQLite rolls its own journal back, the step is settled.
        auto db = Database::open(c.lavoro);
        PlanStep::CompletaPassoInterrotto(c.cartella(), db.get());
        using namespace CoerenzaLavoro;
        EXPECT_EQ(numeriSulPiano(c.main, "NUMERIANDATA"), numeriDelleRighe(*db, 2)) << "kill " << k;
        EXPECT_EQ(numeriSulPiano(c.main, "NUMERIRITORNO"), numeriDelleRighe(*db, 3)) << "kill " << k;
        EXPECT_EQ(righeDiverseDagliAlberi(*db), QStringList()) << "kill " << k;
        RigheCalcolo::RadiciRete radici;
        RigheCalcolo::NuoveRadici(radici);
        AnalisiReti::Carica(*db, {radici[0].get(), radici[1].get(), radici[2].get()});
        // The pump belongs to a calculation of both networks, the one the saved trees hold.
        const QVariant portata = db->scalar(QStringLiteral("SELECT PortataPompa FROM DatiGenerali"));
        if (!portata.isNull()) {
            ++pompe;
            const std::optional<PompaRete> andata = PompaDellaRete(*radici[0]);
            ASSERT_TRUE(andata.has_value()) << "kill " << k;
            EXPECT_EQ(portata.toDouble(), andata->portata) << "kill " << k;
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT PrevalenzaPompa_A FROM DatiGenerali")).toDouble(),
                      andata->prevalenza)
                << "kill " << k;
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(pompe, 0);
}

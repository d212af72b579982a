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
#include "support/network/LavoroDisegnato.h"
#include "support/network/NetworkTrees.h"

#include <QHash>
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

// The texts on a layer of the main drawing, sorted.
QStringList numeriSulPiano(const QString& main, const char* strato) {
    DrawingStore reader;
    reader.OpenDrawingDbForReading(main);
    reader.UseKeyOrder();
    QString numeroStrato;
    for (reader.Seek(QStringLiteral("L")); !reader.Eof() && reader.GetField(QStringLiteral("SECTION")) == "L";
         reader.Skip()) {
        if (reader.GetField(QStringLiteral("DESCR")).trimmed() == QLatin1String(strato)) {
            numeroStrato = reader.GetField(QStringLiteral("ID")).trimmed();
        }
    }
    QStringList numeri;
    for (reader.Seek(QStringLiteral("E")); !reader.Eof() && reader.GetField(QStringLiteral("SECTION")) == "E";
         reader.Skip()) {
        if (reader.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("TEXT")) &&
            reader.GetField(QStringLiteral("LAYER")).trimmed() == numeroStrato) {
            numeri << reader.GetField(QStringLiteral("TEXT")).trimmed();
        }
    }
    reader.OpenDrawingDb(QString());
    numeri.sort();
    return numeri;
}

// The node numbers the analysis rows of a network put on the plan, sorted: the boiler room's 1 once,
// and the far node of every segment that ends at no unit.
QStringList numeriDelleRighe(Database& db, int rete) {
    QStringList numeri;
    Query q = db.query(QStringLiteral("SELECT Nodi, TipoEstremo FROM DatiTubiCalcolo WHERE TipoDiRete = ?"),
                       {rete});
    while (q.next()) {
        if (numeri.isEmpty()) {
            numeri << QStringLiteral("1");
        }
        if (q.value(1).toInt() == -1) {
            numeri << q.value(0).toString().section(QStringLiteral(" - "), 1).trimmed();
        }
    }
    numeri.sort();
    return numeri;
}

// Every calculation row's sized values against the saved tree's segment with its key: "key flow drop
// velocity" where they differ, or where a row or a segment has no partner.
QStringList righeDiverseDagliAlberi(Database& db, const RigheCalcolo::RadiciRete& radici) {
    QHash<std::int32_t, RisultatiTratto> alberi;
    for (const auto& radice : radici) {
        std::vector<RisultatiTratto> righe;
        for (const TrattoRete& t : *radice) {
            t.Salvadati(righe);
        }
        for (const RisultatiTratto& r : righe) {
            alberi.insert(r.ID_Tratto, r);
        }
    }
    QStringList diverse;
    Query q = db.query(QStringLiteral("SELECT ID_Tratto, Portata, DPTubo, Velocita FROM DatiTubiCalcolo"));
    while (q.next()) {
        const std::int32_t id = q.value(0).toInt();
        const auto albero = alberi.constFind(id);
        // A row never sized reads 0, as the segment of a tree never sized gives its drop and velocity.
        const double dp = Query::numberOf(q.value(2)), v = Query::numberOf(q.value(3));
        if (albero == alberi.constEnd()) {
            diverse << QStringLiteral("row %1 has no segment").arg(id);
        } else if (albero->DPTubo != dp || albero->Velocita != v) {
            diverse << QStringLiteral("%1: row %2 %3, tree %4 %5")
                           .arg(id)
                           .arg(dp)
                           .arg(v)
                           .arg(albero->DPTubo)
                           .arg(albero->Velocita);
        }
        alberi.remove(id);
    }
    for (const std::int32_t id : alberi.keys()) {
        diverse << QStringLiteral("segment %1 has no row").arg(id);
    }
    return diverse;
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
        c.scarta();
        EXPECT_EQ(numeriSulPiano(c.main, "NUMERIANDATA"), numeriDelleRighe(*db, 2)) << "kill " << k;
        EXPECT_EQ(numeriSulPiano(c.main, "NUMERIRITORNO"), numeriDelleRighe(*db, 3)) << "kill " << k;
        c.scarta();
        RigheCalcolo::RadiciRete radici;
        RigheCalcolo::NuoveRadici(radici);
        AnalisiReti::Carica(*db, {radici[0].get(), radici[1].get(), radici[2].get()});
        EXPECT_EQ(righeDiverseDagliAlberi(*db, radici), QStringList()) << "kill " << k;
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

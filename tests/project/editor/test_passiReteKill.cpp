// The plan's network commands killed at any moment: a child process analyses the drawn network, turns
// the boiler room from its popup and deletes picked pipes from theirs, each as the user's step on the
// plan, until it is killed with SIGKILL at a random moment. After the job's opening has settled an
// interrupted step, the pipe lines on the plan are the pipe rows, the node numbers are those of the
// analysis rows and the saved trees are those of the calculation rows.
#include "EditorFixture.h"
#include "core/Database.h"
#include "drawing/PlanStep.h"
#include "network/AnalizzaReti.h"
#include "project/editor/AnalisiSuperata.h"
#include "project/editor/NetworkPipeServices.h"
#include "support/DrawingReader.h"
#include "support/network/CoerenzaLavoro.h"
#include "support/network/LavoroDisegnato.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Kills = 30;

class PassiReteKill : public EditorTest {
protected:
    PassiReteKill() {
        RigheCalcolo::NuoveRadici(radici);
        editor.setPipeServices(std::make_unique<NetworkPipeServices>(editor, host, radici));
        host.pagina = 7;
        piano.Disegno().UnitaDisegno = rete.u;
        ScriviReteDisegnata(rete, dbc, piano.percorsi().NomeDBGraficoMAIN, *piano.database());
        dbc.OpenDrawingDb(QString());
        // The pipes leaving the boiler room name its insert, as the pipe commands store them, so that a
        // turn takes their ends along.
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("DESCR")).startsWith(QLatin1String("INSERT"))) {
                piano.database()->exec(
                    QStringLiteral("UPDATE DatiTubi SET id_graficoNodoI = ? WHERE id_graficoNodoI = 'C1'"),
                    {r.value(QStringLiteral("ID"))});
                piano.database()->exec(
                    QStringLiteral("UPDATE DatiTubi SET id_graficoNodoF = ? WHERE id_graficoNodoF = 'C1'"),
                    {r.value(QStringLiteral("ID"))});
            }
        }
    }

    // "Analizza rete" as the page runs it: one step of the plan, then the analysis remembered.
    void analizza() {
        class Finestra : public AnalisiDisegno::FinestraAnalisi {
        public:
            explicit Finestra(PlanEditor& e) : e_(e) {}
            void EseguiPasso(const std::function<void()>& corpo) override { e_.eseguiPasso(corpo); }
            void MostraRete(int) override {}
            void AggiornaGriglia() override {}
            void RidisegnaTutto() override {}

        private:
            PlanEditor& e_;
        } finestra(editor);
        piano.Analisi().firma.clear();
        AnalisiDisegno::ContestoAnalisi c{
            dbc, piano.percorsi().NomeDBGraficoMAIN, *piano.database(), rete.u, 0.2, finestra};
        AnalisiDisegno::AnalizzaReti(c, radici);
        AnalisiSuperata::Ricorda(piano, radici);
    }

    // A right click near the boiler room's insertion point, its popup answered with "Ruota".
    void ruotaCentrale() {
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("DESCR")).startsWith(QLatin1String("INSERT"))) {
                host.popupAnswers = {QStringLiteral("mnRuotaCentrale")};
                editor.DBC_Click(2, r.value(QStringLiteral("VX1")).toDouble() + 0.3 * rete.u,
                                 r.value(QStringLiteral("VY1")).toDouble() - 0.3 * rete.u);
                return;
            }
        }
    }

    // A right click on the middle of a stored pipe line, its popup answered with "Cancella tubo".
    void cancellaTubo(std::mt19937& caso) {
        Database& job = *piano.database();
        const int righe = job.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt();
        if (righe < 20) {
            return; // enough of the network stays for the other commands
        }
        Query q = job.query(QStringLiteral("SELECT VX1, VY1, VX2, VY2 FROM DatiTubi LIMIT 1 OFFSET ?"),
                            {int(caso() % unsigned(righe))});
        if (q.next()) {
            host.popupAnswers = {QStringLiteral("mnCancellaTubo")};
            editor.DBC_Click(2, (q.number(QStringLiteral("VX1")) + q.number(QStringLiteral("VX2"))) / 2,
                             (q.number(QStringLiteral("VY1")) + q.number(QStringLiteral("VY2"))) / 2);
        }
    }

    [[noreturn]] void lavoraFinoAllaFine(unsigned seme) {
        try {
            std::mt19937 caso(seme);
            // A deletion first: however slow the machine, the children's deletions reach the job.
            for (unsigned passo = 3;; passo = caso()) {
                switch (passo % 4) {
                case 0:
                case 1:
                    analizza();
                    break;
                case 2:
                    ruotaCentrale();
                    break;
                default:
                    cancellaTubo(caso);
                    break;
                }
            }
        } catch (...) {
            _exit(2);
        }
    }

    void scarta() {
        dbc.OpenDrawingDb(QString());
        for (const QString& p : {piano.percorsi().NomeDBGraficoMAIN, piano.percorsi().NomeDBGraficoTERMO,
                                 piano.percorsi().NomeDBGraficoAPP}) {
            DrawingTableCache::instance().discard(p);
        }
    }

    ReteDisegnata rete = GeneraReteDisegnata(ReteDisegnata::Forma::Pettine, 80, 3);
    RigheCalcolo::RadiciRete radici;
};

} // namespace

TEST_F(PassiReteKill, TheAnalysisTheBoilerRoomsTurnAndPipeDeletionsKilledLeaveAJobThatAgrees) {
    analizza(); // an earlier analysis, whose numbers a killed step must not lose
    const qsizetype righeIniziali = CoerenzaLavoro::righeDeiTubi(*piano.database()).size();
    scarta();
    const QString lavoro = piano.percorsi().NomeFileLavoro;
    const QString main = piano.percorsi().NomeDBGraficoMAIN;
    std::mt19937 caso(20261218);
    // A step takes a tenth of a second or more; kills fall before, inside and after the first few.
    std::uniform_int_distribution<int> attesaUs(0, 600'000);
    for (int k = 0; k < Kills; ++k) {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            lavoraFinoAllaFine(static_cast<unsigned>(k));
        }
        ::usleep(static_cast<useconds_t>(attesaUs(caso)));
        ::kill(figlio, SIGKILL);
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFSIGNALED(stato)) << "the child ended by itself at kill " << k;

        // The job's opening: SQLite rolls its own journal back, the step is settled. The parent's own
        // connection and tables then read what the reopened job holds.
        auto db = Database::open(lavoro);
        PlanStep::CompletaPassoInterrotto(cartella(), db.get());
        using namespace CoerenzaLavoro;
        EXPECT_EQ(lineeDeiTubi(main), righeDeiTubi(*db)) << "kill " << k;
        EXPECT_EQ(numeriSulPiano(main, "NUMERIANDATA"), numeriDelleRighe(*db, 2)) << "kill " << k;
        EXPECT_EQ(numeriSulPiano(main, "NUMERIRITORNO"), numeriDelleRighe(*db, 3)) << "kill " << k;
        EXPECT_EQ(righeDiverseDagliAlberi(*db), QStringList()) << "kill " << k;
        if (HasFailure()) {
            return;
        }
        // The next child starts from the job as it was reopened.
        RigheCalcolo::NuoveRadici(radici);
        AnalisiReti::Carica(*db, {radici[0].get(), radici[1].get(), radici[2].get()});
        AnalisiSuperata::Ricorda(piano, radici);
        scarta();
    }
    // The children deleted pipes.
    EXPECT_LT(CoerenzaLavoro::righeDeiTubi(*piano.database()).size(), righeIniziali);
}

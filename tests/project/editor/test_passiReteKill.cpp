// The plan's network commands killed at any moment: a child process runs them as the user's steps on
// the plan until it is killed with SIGKILL at a random moment. After the job's opening has settled an
// interrupted step, the pipe lines on the plan are the pipe rows, the node numbers are those of the
// analysis rows and the saved trees are those of the calculation rows; the door units' rows and symbols
// go together, and every pipe end on a unit names an attachment that is there.
#include "../../support/ScriptedUserInterface.h"
#include "EditorFixture.h"
#include "LavoroEsempio.h"
#include "core/Database.h"
#include "drawing/PlanStep.h"
#include "network/AnalizzaReti.h"
#include "project/editor/AnalisiSuperata.h"
#include "project/editor/NetworkPipeServices.h"
#include "project/editor/comandi/CancellaTubiPerTipo.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/USP.h"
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
        FinestraAnalisiDelPiano finestra(editor);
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

namespace {

// Each child opens its own copy of the designer's day's job and runs the commands a designer runs
// over it, in an order its seed gives: deleting pipes by kind, connecting the units to a main
// automatically, placing, moving, turning and deleting the door unit, moving, turning, deleting and
// placing again the boiler room, and the analysis.
class PassiLavoroKill : public LavoroEsempioTest {
protected:
    // A right click at `dove` on the page answered with the popup's item; a move (the first item) goes
    // to `poi`.
    void popup(int pagina, QPointF dove, const char* voce, QPointF poi) {
        host.pagina = static_cast<std::int16_t>(pagina);
        host.popupAnswers = {QLatin1String(voce)};
        editor.DBC_Click(2, dove.x(), dove.y());
        if (QByteArray(voce).startsWith("mnSposta")) {
            editor.DBC_Click(1, poi.x(), poi.y());
        }
    }

    // One of the designer's commands, by number.
    void comando(unsigned n, std::mt19937& caso) {
        const auto su = [&](int pagina) { host.pagina = static_cast<std::int16_t>(pagina); };
        switch (n % 10) {
        case 0:
            su(7);
            analizza();
            break;
        case 1: {
            // Supply and return go more often than the mains, so the connection has branches to make.
            constexpr CancellazioneTubi::Tipo tipi[] = {
                CancellazioneTubi::Tipo::Andata,        CancellazioneTubi::Tipo::Ritorno,
                CancellazioneTubi::Tipo::Andata,        CancellazioneTubi::Tipo::Ritorno,
                CancellazioneTubi::Tipo::Andata,        CancellazioneTubi::Tipo::Ritorno,
                CancellazioneTubi::Tipo::AndataRitorno, CancellazioneTubi::Tipo::Tutte};
            su(7);
            const CancellazioneTubi::Tipo tipo = tipi[caso() % 8];
            editor.eseguiPasso([&] { ComandoCancellaTubiPerTipo(editor, tipo).esegui(); });
            break;
        }
        case 2: {
            // The whole plan in the window, the main picked on one of its pieces.
            Query q = piano.database()->query(
                QStringLiteral("SELECT VX1, VY1, VX2, VY2 FROM DatiTubi WHERE Tipologia = 1 ORDER BY "
                               "rowid LIMIT 1 OFFSET ?"),
                {int(caso() % 8)});
            if (!q.next()) {
                break;
            }
            su(7);
            editor.eseguiPasso([&] { Avvii::mnCollegamentoMultiplo(editor); });
            editor.DBC_Click(1, (q.number(QStringLiteral("VX1")) + q.number(QStringLiteral("VX2"))) / 2,
                             (q.number(QStringLiteral("VY1")) + q.number(QStringLiteral("VY2"))) / 2);
            editor.DBC_Click(1, -5, -5);
            editor.DBC_Click(1, 65, 50); // the building and the boiler room above it
            break;
        }
        case 3:
        case 4:
        case 5:
            if (const auto c = centrale()) {
                constexpr const char* voci[] = {"mnRuotaCentrale", "mnSpostaCentrale", "mnCancellaCentrale"};
                // A corner of the symbol, away from the pipe leaving it.
                popup(7, *c + QPointF(0.8, -0.8), voci[n % 10 - 3], *c + QPointF(2, 0));
            } else {
                // Placed again where the job's stood, on its pipes' ends.
                su(7);
                dbc.queueInput(DrawingControl::InputPoint, postoCentrale.x(), postoCentrale.y());
                editor.eseguiPasso([&] { Avvii::PosizionaCentrale(editor); });
            }
            break;
        case 6:
        case 7:
        case 8:
            if (const auto u = usp()) {
                constexpr const char* voci[] = {"mnSpostaVentilaroUSP", "mnRuotaP90USP",
                                                "mnCancellaVentilaroUSP"};
                popup(6, *u, voci[n % 10 - 6], *u + QPointF(1, 0.5));
            }
            break;
        default:
            su(6);
            dbc.queueInput(DrawingControl::InputPoint, 45, 20);
            dbc.queueInput(DrawingControl::InputCancelled);
            Avvii::PosizionaUSP(editor);
            break;
        }
    }

    QPointF postoCentrale;
};

} // namespace

TEST_F(PassiLavoroKill, TheDesignersCommandsKilledLeaveAJobThatAgrees) {
    std::mt19937 caso(20261218);
    // A command takes from a few hundredths of a second to a few tenths: kills fall inside the first few.
    std::uniform_int_distribution<int> attesaUs(0, 800'000);
    const auto contaRighe = [](Database& db) {
        return std::pair(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt(),
                         db.scalar(QStringLiteral("SELECT COUNT(*) FROM DatiUSP")).toInt());
    };
    std::pair<int, int> righeEsempio;
    {
        const auto dir = copia();
        righeEsempio = contaRighe(*Database::open(JobFiles::jobDatabasePath(dir->path())));
    }
    int cambiati = 0;
    for (int k = 0; k < Kills; ++k) {
        const auto dir = copia();
        int pronto[2];
        ASSERT_EQ(::pipe(pronto), 0);
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            try {
                apri(dir->path());
                postoCentrale = centrale().value_or(QPointF());
                ScriptedUiScope ui;
                ui->onBox([&] { ui->answer(MsgBox::Yes); });
                std::mt19937 comandi(static_cast<unsigned>(k));
                // The kill is timed from the first command, however long the opening took.
                if (::write(pronto[1], "1", 1) != 1) {
                    _exit(3);
                }
                for (;;) {
                    comando(comandi(), comandi);
                }
            } catch (...) {
                _exit(2);
            }
        }
        ::close(pronto[1]);
        char c = 0;
        const bool aperto = ::read(pronto[0], &c, 1) == 1;
        ::close(pronto[0]);
        if (aperto) {
            ::usleep(static_cast<useconds_t>(attesaUs(caso)));
        }
        ::kill(figlio, SIGKILL);
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(aperto && WIFSIGNALED(stato))
            << "the child ended by itself at kill " << k << " with " << WEXITSTATUS(stato);

        // The job's opening settles the step; then what the reopened job holds must agree.
        const QString cartella = dir->path();
        const QString main = JobFiles::drawingBasePath(cartella, QStringLiteral("DBCMain"));
        const QString termo = JobFiles::drawingBasePath(cartella, QStringLiteral("DBCTermo"));
        auto db = Database::open(JobFiles::jobDatabasePath(cartella));
        PlanStep::CompletaPassoInterrotto(cartella, db.get());
        using namespace CoerenzaLavoro;
        EXPECT_EQ(lineeDeiTubi(main), righeDeiTubi(*db)) << "kill " << k;
        EXPECT_EQ(numeriSulPiano(main, "NUMERIANDATA"), numeriDelleRighe(*db, 2)) << "kill " << k;
        EXPECT_EQ(numeriSulPiano(main, "NUMERIRITORNO"), numeriDelleRighe(*db, 3)) << "kill " << k;
        EXPECT_EQ(righeDiverseDagliAlberi(*db), QStringList()) << "kill " << k;
        EXPECT_EQ(unitaSenzaDisegno(*db, termo), QStringList()) << "kill " << k;
        if (HasFailure()) {
            return;
        }
        cambiati += contaRighe(*db) != righeEsempio;
        DrawingTableCache::instance().discard(main);
        DrawingTableCache::instance().discard(termo);
    }
    // The children changed the job (however slow the machine, some commands end before their kill).
    EXPECT_GT(cambiati, 0);
}
